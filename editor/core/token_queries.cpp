/*
 * Answers two questions about a document by rescanning its lines with the highlighter: which token
 * covers a place, and where a bracket's partner lies. TokenAt scans the place's line from its
 * stored start state and stops at the covering token. When scan points are given and the line is
 * long, it resumes from the nearest kept point and records the points it passes. MatchingBracket
 * walks rows in one direction, counting nesting depth. With a highlighter, it asks SkippedColumns
 * which brackets lie in string or comment tokens, calling knowStateOf for a row before that row's
 * state is read.
 */
#include "token_queries.h"

#include "line_walk.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorvel {

std::optional<TTokenAtPos> TokenAt(const TDocument& document, TCustomHighlighter& highlighter,
                                   TTextPos pos, TScanPoints* points) {
    // A column past the line's end is not rejected here; no token covers it, so found stays empty.
    if (pos.line < 0 || pos.line >= document.Count() || pos.column < 0)
        return std::nullopt;
    const std::string_view line = document.Line(pos.line);
    std::optional<TTokenAtPos> found;
    const auto take = [&](const TWalkedToken<TCustomHighlighter>& token) {
        // Tokens cover the half-open span from Start to End: one starting at 4 and ending at 7
        // covers columns 4, 5 and 6.
        if (pos.column < token.Start() || pos.column >= token.End())
            return TWalkStep::Next;
        found = TTokenAtPos{token.Style(), token.Kind(), token.Start(), std::string(token.Text())};
        return TWalkStep::Stop;
    };
    const TRangeState start = document.State(pos.line);
    // A line shorter than kLongLine, or a call without points, is scanned from its start.
    if (points == nullptr || line.size() < TScanPoints::kLongLine) {
        ScanLine(highlighter, start, pos.line, line, take);
        return found;
    }
    // A long line goes on from the kept point nearest before the place.
    const TScanPoints::TLine scanned{pos.line, document.Version(), line, start};
    const TScanPoint from = points->Before(scanned, TByteColumn(pos.column));
    TScanPoints::TRecorder recorder = points->Recorder(scanned);
    ScanLineFrom(highlighter, start, from, pos.line, line,
                 [&](const TWalkedToken<TCustomHighlighter>& token) {
                     // Each point passed is recorded, so a later query on this line can begin
                     // nearer its place.
                     recorder.Passed(token.PointAfter());
                     return take(token);
                 });
    return found;
}

namespace {

constexpr std::string_view kOpen = "([{<";
constexpr std::string_view kClose = ")]}>";

bool IsBracket(char ch) {
    return kOpen.find(ch) != std::string_view::npos || kClose.find(ch) != std::string_view::npos;
}

/// The columns of `row` where `open` or `close` lies in a token that is plain
/// text of its range: a string or a comment.
std::vector<std::int32_t> SkippedColumns(const TDocument& document, TCustomHighlighter& highlighter,
                                         std::int32_t row, char open, char close) {
    const char pair[] = {open, close};
    const std::string_view pairChars(pair, 2);
    std::vector<std::int32_t> skipped;
    ScanLine(highlighter, document.State(row), row, document.Line(row),
             [&](const TWalkedToken<TCustomHighlighter>& token) {
                 const std::string_view text = token.Text();
                 // Tokens holding neither bracket of the pair are dropped before their style is
                 // looked up.
                 if (text.find_first_of(pairChars) == std::string_view::npos)
                     return;
                 const TTokenAttributes* style = token.Style();
                 const TRangeState after = token.StateAfter();
                 // A token counts as plain only if its style equals the string or comment role's
                 // record in the state right after it; a null style never counts.
                 const bool plain =
                     style && (style == highlighter.DefaultStyleIn(after, TStyleRole::String) ||
                               style == highlighter.DefaultStyleIn(after, TStyleRole::Comment));
                 if (!plain)
                     return;
                 for (std::size_t i = 0; i < text.size(); ++i)
                     if (text[i] == open || text[i] == close)
                         skipped.push_back(token.Start() + static_cast<std::int32_t>(i));
             });
    return skipped;
}

} // namespace

std::optional<TTextPos> MatchingBracket(const TDocument& document, TCustomHighlighter* highlighter,
                                        TTextPos pos, const TKnowStateOf& knowStateOf) {
    if (pos.line < 0 || pos.line >= document.Count())
        return std::nullopt;
    const std::string_view line = document.Line(pos.line);
    const auto bracketAt = [&](std::int32_t column) {
        return column >= 0 && column < static_cast<std::int32_t>(line.size()) &&
               IsBracket(line[static_cast<std::size_t>(column)]);
    };
    TTextPos at = pos;
    // A place just after a bracket also works: with ')' at column 4 and no bracket at 5, a place
    // at column 5 uses column 4.
    if (!bracketAt(at.column)) {
        if (!bracketAt(at.column - 1))
            return std::nullopt;
        --at.column;
    }
    const char bracket = line[static_cast<std::size_t>(at.column)];
    const std::size_t openIndex = kOpen.find(bracket);
    const bool forward = openIndex != std::string_view::npos;
    // A closing bracket finds its opener at the same index: ']' is at index 1 of kClose, and
    // kOpen[1] is '['.
    const char open = forward ? bracket : kOpen[kClose.find(bracket)];
    const char close = forward ? kClose[openIndex] : bracket;
    const char pair[] = {open, close};
    const std::string_view pairChars(pair, 2);
    const std::int32_t step = forward ? 1 : -1;

    // Depth counts the brackets of the same kind met since the start, each waiting for its own
    // partner.
    int depth = 0;
    for (std::int32_t row = at.line; row >= 0 && row < document.Count(); row += step) {
        const std::string_view text = document.Line(row);
        // Rows without either bracket are passed without a scan or a call to knowStateOf.
        if (text.find_first_of(pairChars) == std::string_view::npos)
            continue;
        std::vector<std::int32_t> skipped;
        if (highlighter) {
            if (knowStateOf)
                knowStateOf(row);
            skipped = SkippedColumns(document, *highlighter, row, open, close);
        }
        const auto length = static_cast<std::int32_t>(text.size());
        // On the start row the search begins one step past the bracket; on other rows it begins at
        // the end the walk enters from.
        std::int32_t column = row == at.line ? at.column + step : (forward ? 0 : length - 1);
        for (; column >= 0 && column < length; column += step) {
            const char ch = text[static_cast<std::size_t>(column)];
            if (ch != open && ch != close)
                continue;
            if (std::find(skipped.begin(), skipped.end(), column) != skipped.end())
                continue;
            // Forward from '(' at column 0 of "(a(b)c)": column 2 raises depth to 1, column 4
            // lowers it to 0, and column 6 is returned.
            if (ch == bracket)
                ++depth;
            else if (depth > 0)
                --depth;
            else
                return TTextPos{row, column};
        }
    }
    return std::nullopt;
}

} // namespace quorvel
