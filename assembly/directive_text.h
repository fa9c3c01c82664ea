#pragma once

#include "assembly/letter_case.h"

#include <optional>
#include <string_view>

namespace quorvel {

/// `text` without blanks (spaces, tabs, carriage returns) at either end.
inline std::string_view TrimmedText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// The rest of a line that starts (after blanks) with `directive`, such as
/// ".include" or ".equ" (letter case ignored), from the first character
/// after the blanks that must follow it; nothing for any other line, also
/// for a longer word such as ".includepath".
inline std::optional<std::string_view> DirectiveOperand(std::string_view line,
                                                        std::string_view directive) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(first);
    if (!StartsIgnoringCase(line, directive))
        return std::nullopt;
    line.remove_prefix(directive.size());
    const std::size_t operand = line.find_first_not_of(" \t");
    if (operand == 0 || operand == std::string_view::npos)
        return std::nullopt;
    return line.substr(operand);
}

} // namespace quorvel
