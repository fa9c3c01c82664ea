#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

/// The most characters of the document's text that a message quotes.
inline constexpr std::size_t kMessageExcerptLength = 40;

/// Text of the document (code page 1252) as a message quotes it: a longer
/// text is cut and ends in "…", so that a message stays one short line
/// whatever the user searched for or stood on.
inline std::string MessageExcerpt(std::string_view text) {
    if (text.size() <= kMessageExcerptLength)
        return std::string(text);
    // 0x85 is "…" in code page 1252.
    return std::string(text.substr(0, kMessageExcerptLength - 1)) + '\x85';
}

} // namespace quorvel
