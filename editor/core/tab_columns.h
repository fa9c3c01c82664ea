#pragma once

#include "columns.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

/// The display column behind `ch` when it stands at `column`: a tab runs on
/// to the next tab stop, every other character takes one cell.
constexpr TDisplayColumn NextColumn(TDisplayColumn column, char ch, std::int32_t tabWidth) {
    return ch == '\t' ? TDisplayColumn((column.Value() / tabWidth + 1) * tabWidth) : column + 1;
}

/// `text` as it is shown: every tab expanded to blanks up to the next stop.
inline std::string ExpandTabs(std::string_view text, std::int32_t tabWidth) {
    // Room for the widest outcome, so that a long line is not copied again
    // while it grows.
    const auto tabs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t'));
    std::string expanded;
    expanded.reserve(text.size() + tabs * static_cast<std::size_t>(tabWidth - 1));
    for (const char ch : text) {
        if (ch != '\t') {
            expanded += ch;
            continue;
        }
        const TDisplayColumn column(static_cast<std::int32_t>(expanded.size()));
        expanded.append(static_cast<std::size_t>(NextColumn(column, ch, tabWidth) - column), ' ');
    }
    return expanded;
}

} // namespace quorvel
