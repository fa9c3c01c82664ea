#pragma once

#include "editor/core/char_set.h"
#include "editor/core/code_page_1252.h"
#include "editor/core/document.h"
#include "editor/core/text_search.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorvel::testing {

/// Every match the slow way: each place of each line compared letter by
/// letter, the next one looked for behind the last. What the search is held
/// against in the tests and the fuzzer.
inline std::vector<TTextPos> SlowMatches(const TDocument& document, std::string_view pattern,
                                         TSearchOptions options, TCharSet words) {
    const auto fold = [&](char c) {
        const auto code = static_cast<unsigned char>(c);
        return options.matchCase ? code : Cp1252ToLower(code);
    };
    std::vector<TTextPos> matches;
    for (std::int32_t line = 0; line < document.Count(); ++line) {
        const std::string_view text = document.Line(line);
        for (std::size_t at = 0; at + pattern.size() <= text.size();) {
            const std::size_t end = at + pattern.size();
            const bool equal =
                std::equal(pattern.begin(), pattern.end(), text.begin() + static_cast<long>(at),
                           [&](char a, char b) { return fold(a) == fold(b); });
            const bool whole =
                !options.wholeWords || ((at == 0 || !words.Contains(text[at - 1])) &&
                                        (end == text.size() || !words.Contains(text[end])));
            if (equal && whole) {
                matches.push_back({line, static_cast<std::int32_t>(at)});
                at = end;
            } else {
                ++at;
            }
        }
    }
    return matches;
}

} // namespace quorvel::testing
