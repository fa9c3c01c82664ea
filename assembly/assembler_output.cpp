/*
 * Parses the assembler's text output line by line into a report of errors and warnings, plus an
 * optional segment usage block, and turns that report into a German closing line. A message line
 * is recognised by its last ") : Error" or ") : Warning" marker and by a parenthesised line number
 * before that marker. The usage block starts at a "Segment usage:" line and ends at the first
 * non-empty line that is not a Code, Data or EEPROM row. Each line is tried as a message before
 * anything else.
 */
#include "assembler_output.h"

#include "assembly/directive_text.h"
#include "editor/core/line_breaks.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quorvel {

namespace {

std::optional<long> Number(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only a text with no leading digits is refused; trailing text is allowed, so "3 words" reads
    // as 3.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

/// "<file>(<line>) : <Kind> : <text>", the kind padded with blanks.
std::optional<TAssemblerMessage> MessageOf(std::string_view line) {
    for (const auto& [word, kind] :
         {std::pair{std::string_view("Error"), TMessageKind::Error},
          std::pair{std::string_view("Warning"), TMessageKind::Warning}}) {
        const std::string marker = ") : " + std::string(word);
        // The file name may hold ") : " itself: the last marker counts.
        const std::size_t at = line.rfind(marker);
        if (at == std::string_view::npos)
            continue;
        std::string_view rest = line.substr(at + marker.size());
        const std::size_t colon = rest.find_first_not_of(' ');
        // Only blanks may stand between the kind word and the colon, so a longer word such as
        // "Errors" does not count.
        if (colon == std::string_view::npos || rest[colon] != ':')
            continue;
        const std::size_t open = line.rfind('(', at);
        // A parenthesis at position 0 would leave an empty file name.
        if (open == std::string_view::npos || open == 0)
            continue;
        const std::optional<long> number = Number(line.substr(open + 1, at - open - 1));
        // The round trip through to_string requires the parentheses to hold exactly the digits:
        // "(12)" passes, while "(012)", "( 12)" and "(12a)" fail, and zero or negative lines are
        // refused.
        if (!number || std::to_string(*number).size() != at - open - 1 || *number <= 0)
            continue;
        TAssemblerMessage message;
        message.kind = kind;
        message.file = std::string(line.substr(0, open));
        message.line = static_cast<int>(*number);
        message.text = std::string(TrimmedText(rest.substr(colon + 1)));
        return message;
    }
    return std::nullopt;
}

/// The number after the colon of a usage line such as "   Code      :  3 words (6 bytes)";
/// with `inParentheses` the number in the parentheses.
std::optional<long> UsageNumber(std::string_view line, bool inParentheses) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view value = TrimmedText(line.substr(colon + 1));
    if (inParentheses) {
        const std::size_t open = value.find('(');
        if (open == std::string_view::npos)
            return std::nullopt;
        value = value.substr(open + 1);
    }
    return Number(value);
}

bool StartsWithWord(std::string_view line, std::string_view word) {
    return TrimmedText(line).starts_with(word);
}

std::string Counted(long count, const char* one, const char* many) {
    // Only exactly 1 takes the singular; 0 and 2 both take the plural.
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

int TAssemblerReport::Count(TMessageKind kind) const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [kind](const auto& m) { return m.kind == kind; }));
}

TAssemblerReport ParseAssemblerOutput(std::string_view output) {
    TAssemblerReport report;
    bool inUsage = false;
    SplitLines(output, [&](std::string_view line) {
        if (auto message = MessageOf(line)) {
            report.messages.push_back(std::move(*message));
            return;
        }
        if (TrimmedText(line) == "Segment usage:") {
            inUsage = true;
            // A second usage heading starts over from zeros and drops the numbers of an earlier
            // block.
            report.usage = TSegmentUsage{};
            return;
        }
        if (!inUsage)
            return;
        if (StartsWithWord(line, "Code")) {
            // "   Code      :  3 words (6 bytes)" gives 3 words and 6 bytes; a number that cannot
            // be read counts as 0.
            report.usage->codeWords = UsageNumber(line, false).value_or(0);
            report.usage->codeBytes = UsageNumber(line, true).value_or(0);
        } else if (StartsWithWord(line, "Data")) {
            report.usage->dataBytes = UsageNumber(line, false).value_or(0);
        } else if (StartsWithWord(line, "EEPROM")) {
            report.usage->eepromBytes = UsageNumber(line, false).value_or(0);
        } else if (!TrimmedText(line).empty()) {
            inUsage = false;
        }
    });
    return report;
}

std::string SummaryLine(const TAssemblerReport& report, bool succeeded) {
    const std::string warnings =
        Counted(report.Count(TMessageKind::Warning), "Warnung", "Warnungen");
    if (!succeeded)
        return std::to_string(report.Count(TMessageKind::Error)) + " Fehler, " + warnings + ".";
    // A successful run without a usage block reports zeros for every size.
    const TSegmentUsage usage = report.usage.value_or(TSegmentUsage{});
    return "Fertig: " + Counted(usage.codeWords, "Wort", "Wörter") + " Code (" +
           Counted(usage.codeBytes, "Byte", "Bytes") + "), " +
           Counted(usage.dataBytes, "Byte", "Bytes") + " Daten, " +
           Counted(usage.eepromBytes, "Byte", "Bytes") + " EEPROM, " + warnings + ".";
}

} // namespace quorvel
