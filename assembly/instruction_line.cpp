/*
 * Finds the word in the instruction position of an assembler source line and splits the text
 * behind it into operands. One scanner, WalkOutsideQuotes, skips quoted text for both the comment
 * search and the comma split, so semicolons and commas inside quotes never count. StatementWordAt
 * builds on StatementWordOf and accepts a column only when the name under it is that same word.
 */
#include "instruction_line.h"

#include "assembly/directive_text.h"

#include "editor/core/blanks.h"
#include "editor/core/definition_lookup.h"

namespace quorvel {

namespace {

std::size_t NameLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && kAssemblerNameChars.Contains(text[n]))
        ++n;
    return n;
}

/// Calls `visit` with the index of each character of `text` that stands
/// outside quotes, until it returns false; returns that index, or the end.
template <class Visit> std::size_t WalkOutsideQuotes(std::string_view text, Visit visit) {
    // Inside quotes a backslash skips the next character, so an escaped quote does not end the
    // string; quote characters themselves are never passed to visit.
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quote != 0) {
            if (ch == '\\')
                ++i;
            else if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (!visit(i)) {
            return i;
        }
    }
    return text.size();
}

/// Where the comment of `text` starts (its end when there is none): a
/// semicolon outside quotes, so that `ldi r16, ';'` keeps its operand.
std::size_t CommentStart(std::string_view text) {
    return WalkOutsideQuotes(text, [&](std::size_t i) { return text[i] != ';'; });
}

} // namespace

std::optional<TStatementWord> StatementWordOf(std::string_view line) {
    std::size_t at = LeadingBlanks(line).size();
    while (true) {
        // A length of zero ends the search: a line starting with ".", "#" or ";", an empty line,
        // or nothing after the last label.
        const std::size_t length = NameLength(line.substr(at));
        if (length == 0)
            return std::nullopt;
        const std::size_t end = at + length;
        // Example: "loop: ldi r16, 5 ; x" skips "loop:" and the blank, then yields "ldi" at byte 6
        // with operands "r16, 5".
        if (end < line.size() && line[end] == ':') {
            // A label; the statement, if any, follows it.
            at = end + 1;
            at += LeadingBlanks(line.substr(at)).size();
            continue;
        }
        const std::string_view rest = line.substr(end);
        return TStatementWord{line.substr(at, length), at,
                              TrimmedText(rest.substr(0, CommentStart(rest)))};
    }
}

std::optional<TStatementWord> StatementWordAt(std::string_view line, std::int32_t column) {
    if (column < 0 || static_cast<std::size_t>(column) >= line.size() ||
        !kAssemblerNameChars.Contains(line[static_cast<std::size_t>(column)]))
        return std::nullopt;
    const std::string_view name = NameAt(line, column);
    const std::optional<TStatementWord> statement = StatementWordOf(line);
    // Compares positions, not text, so in "ldi: ldi r16, 1" the label under column 1 is refused
    // while column 5 is accepted.
    if (!statement || statement->word.data() != name.data() ||
        statement->word.size() != name.size())
        return std::nullopt;
    return statement;
}

std::vector<std::string_view> SplitOperands(std::string_view operands) {
    std::vector<std::string_view> split;
    if (TrimmedText(operands).empty())
        return split;
    // Commas inside brackets stay in one operand: "r16, low(a, b)" splits into "r16" and "low(a,
    // b)". A closing bracket with none open is ignored.
    int depth = 0;
    std::size_t start = 0;
    WalkOutsideQuotes(operands, [&](std::size_t i) {
        const char ch = operands[i];
        if (ch == '(' || ch == '[') {
            ++depth;
        } else if ((ch == ')' || ch == ']') && depth > 0) {
            --depth;
        } else if (ch == ',' && depth == 0) {
            split.push_back(TrimmedText(operands.substr(start, i - start)));
            start = i + 1;
        }
        return true;
    });
    // The text after the last comma is always added, so "r16," yields "r16" and an empty operand.
    split.push_back(TrimmedText(operands.substr(start)));
    return split;
}

} // namespace quorvel
