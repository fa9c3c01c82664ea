#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

/// The word of a source line that stands where an instruction goes, and the
/// operands written behind it.
struct TStatementWord {
    std::string_view word;     ///< as written
    std::size_t start = 0;     ///< its byte column in the line
    std::string_view operands; ///< up to a comment, without the blanks around it
};

/// The word in the instruction position of `line`: the first name behind any
/// labels ("name:"). None for a line that holds a directive (".equ"), a
/// preprocessor line ("#define"), only labels or only a comment.
std::optional<TStatementWord> StatementWordOf(std::string_view line);

/// The whole name (letters, digits, "_") that covers `column` of `line`, if it
/// is the word in the instruction position; otherwise none. A label that
/// spells an instruction, a part of a longer name, an operand and a comment
/// are not in that position.
std::optional<TStatementWord> StatementWordAt(std::string_view line, std::int32_t column);

/// The operands of `operands` split at the commas outside brackets and quotes,
/// each without the blanks around it; none for an empty text.
std::vector<std::string_view> SplitOperands(std::string_view operands);

} // namespace quorvel
