#pragma once

#include <string_view>

namespace quorvel {

/// The blank characters of a line: space and tab.
constexpr bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

/// The blanks at the start of `text`.
constexpr std::string_view LeadingBlanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsBlank(text[n]))
        ++n;
    return text.substr(0, n);
}

} // namespace quorvel
