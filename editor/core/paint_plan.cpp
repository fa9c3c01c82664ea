/*
 * Turns a stored line and its start state into a paint plan: the text with tabs expanded, one
 * coloured run per token, and the fill behind the line's end. PlanColumns walks the whole line
 * from its start through ScanLine and maps each token's byte start to a display column.
 * PlanColumnsFrom resumes a long line from a kept scan point, records the points it passes and
 * stops at the last column asked for. A none foreground falls back to the painter's text colour; a
 * none background falls back to the whitespace fill of the state the token leaves the line in.
 */
#include "paint_plan.h"

#include "line_walk.h"
#include "tab_columns.h"

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

TColor Resolved(TColor colour, TColor none) {
    return colour == clNone ? none : colour;
}

} // namespace

// A disabled highlighter is kept as null, so every later method only tests `highlighter_` for null
// to choose plain text.
TPaintPlanner::TPaintPlanner(TCustomHighlighter* highlighter, const TPaintColours& colours,
                             std::int32_t tabWidth)
    : highlighter_(highlighter && highlighter->Enabled() ? highlighter : nullptr),
      colours_(colours), tabWidth_(tabWidth) {}

TRangeState TPaintPlanner::PlanLine(std::string_view line, std::int32_t index, TRangeState state,
                                    TLinePaint& plan) const {
    return PlanColumns(line, index, state, TPlanColumns{}, plan);
}

// Only the Whitespace role's background is asked for; a missing style or a none background falls
// back to the painter's own background.
TColor TPaintPlanner::FillIn(TRangeState state) const {
    const TTokenAttributes* whitespace =
        highlighter_ ? highlighter_->DefaultStyleIn(state, TStyleRole::Whitespace) : nullptr;
    return whitespace ? Resolved(whitespace->Background(), colours_.background)
                      : colours_.background;
}

TRangeState TPaintPlanner::PlanColumns(std::string_view line, std::int32_t index, TRangeState state,
                                       const TPlanColumns& columns, TLinePaint& plan) const {
    plan.runs.clear();
    plan.textStart = TDisplayColumn(0);
    const bool tabs = line.find('\t') != std::string_view::npos;
    if (tabs)
        plan.text = ExpandTabs(line, tabWidth_);
    else
        plan.text.assign(line);

    // Runs are cut to the columns asked for, so that their text is kept.
    const TDisplayColumn lineStart(0);
    const TDisplayColumn textEnd(static_cast<std::int32_t>(plan.text.size()));
    // Both bounds are clamped to the expanded text: with first 5, last at its default maximum and
    // 12 columns of text, the plan keeps columns 5 to before 12.
    const TDisplayColumn first = std::clamp(columns.first, lineStart, textEnd);
    const TDisplayColumn last = std::clamp(columns.last, first, textEnd);
    // Each run is trimmed to the asked columns: a run at column 3 of length 4 with first 5 becomes
    // column 5, length 2, and a run wholly outside is dropped.
    const auto addRun = [&](TPaintRun run) {
        const TDisplayColumn from = std::max(run.start, first);
        const TDisplayColumn to = std::min(run.start + run.length, last);
        if (from >= to)
            return;
        run.start = from;
        run.length = to - from;
        plan.runs.push_back(run);
    };
    // The text is cut only when the asked columns are narrower than the line, and textStart
    // records where the kept text begins so RunText can index into it.
    const auto keepColumns = [&] {
        if (first == lineStart && last == textEnd)
            return;
        plan.text = plan.text.substr(static_cast<std::size_t>(first.Value()),
                                     static_cast<std::size_t>(last - first));
        plan.textStart = first;
    };

    if (!highlighter_) {
        addRun({lineStart, textEnd - lineStart, colours_.text, colours_.background, TFontStyles{}});
        plan.endFill = colours_.background;
        keepColumns();
        return state;
    }
    // Tokens follow one another without gaps, so one pass over the line's
    // bytes takes each token's start from byte to display column.
    std::int32_t byte = 0;
    TDisplayColumn column(0);
    const auto displayColumn = [&](TByteColumn to) {
        // Without tabs every byte takes one cell.
        if (!tabs)
            return TDisplayColumn(to.Value());
        // Tokens come in byte order, so byte and column only move forward and each byte is walked
        // once over the whole line.
        for (; byte < to.Value(); ++byte)
            column = NextColumn(column, line[static_cast<std::size_t>(byte)], tabWidth_);
        return column;
    };
    // A none background asks for the fill of the state the token leaves the
    // line in; a line rarely changes it, so the last answer is kept.
    std::optional<TRangeState> fillState;
    TColor fill = colours_.background;
    const TRangeState end = *ScanLine(
        *highlighter_, state, index, line, [&](const TWalkedToken<TCustomHighlighter>& token) {
            const TByteColumn byteStart(token.Start());
            const TDisplayColumn start = displayColumn(byteStart);
            // Tokens past the last column add no run, but the visitor returns nothing, so the walk
            // still reaches the line's end and its end state.
            if (start >= last)
                return;
            const TDisplayColumn stop =
                displayColumn(byteStart + static_cast<std::int32_t>(token.Text().size()));
            if (stop <= first || stop == start)
                return;
            if (const TRangeState after = token.StateAfter(); fillState != after) {
                fillState = after;
                fill = FillIn(after);
            }
            addRun(TokenRun(start, stop, token.Style(), fill));
        });
    plan.endFill = FillIn(end);
    keepColumns();
    return end;
}

TPaintRun TPaintPlanner::TokenRun(TDisplayColumn start, TDisplayColumn stop,
                                  const TTokenAttributes* style, TColor fill) const {
    return style ? TPaintRun{start, stop - start, Resolved(style->Foreground(), colours_.text),
                             Resolved(style->Background(), fill), style->Style()}
                 : TPaintRun{start, stop - start, colours_.text, fill, TFontStyles{}};
}

void TPaintPlanner::PlanColumnsFrom(const TScanPoints::TLine& line, TScanPoint from,
                                    TDisplayColumn fromColumn, const TPlanColumns& columns,
                                    TScanPoints& points, TLinePaint& plan) const {
    plan.runs.clear();
    plan.text.clear();
    // The shown text grows from the first column on, as far as the tokens
    // reach; before it, the columns are only counted.
    const std::string_view text = line.text;
    std::int32_t byte = from.byte;
    TDisplayColumn column = fromColumn;
    std::optional<TDisplayColumn> shownFrom;
    const auto columnAt = [&](std::int32_t to) {
        for (; byte < to; ++byte) {
            const char ch = text[static_cast<std::size_t>(byte)];
            const TDisplayColumn next = NextColumn(column, ch, tabWidth_);
            // A character is kept once its cells reach past the first column, so one that
            // straddles it is kept whole: a tab from column 2 to 4 with first 3 sets shownFrom to
            // 2, appends two spaces, and the final substr starts one cell in.
            if (next > columns.first) {
                if (!shownFrom)
                    shownFrom = column;
                plan.text.append(static_cast<std::size_t>(next - column), ch == '\t' ? ' ' : ch);
            }
            column = next;
        }
        return column;
    };
    const auto textEnd = static_cast<std::int32_t>(text.size());
    if (!highlighter_) {
        // Without a highlighter the bytes are counted one at a time until the last column, and one
        // plain run covers them.
        while (byte < textEnd && column < columns.last)
            columnAt(byte + 1);
        plan.runs.push_back(
            {fromColumn, column - fromColumn, colours_.text, colours_.background, TFontStyles{}});
        plan.endFill = colours_.background;
    } else {
        TScanPoints::TRecorder recorder = points.Recorder(line);
        // Cut off past the last column, the fill is that of the state after
        // the token the walk stopped on.
        TRangeState reached = line.start;
        const std::optional<TRangeState> end = ScanLineFrom(
            *highlighter_, line.start, from, line.index, text,
            [&](const TWalkedToken<TCustomHighlighter>& token) {
                const TScanPoint after = token.PointAfter();
                recorder.Passed(after);
                const TDisplayColumn start = columnAt(token.Start());
                // The walk stops at the first token starting at or past the last column; because
                // the line's end is never reached, the state after that token is kept for the
                // fill.
                if (start >= columns.last) {
                    reached = after.state;
                    return TWalkStep::Stop;
                }
                const TDisplayColumn stop = columnAt(after.byte);
                if (stop > columns.first && stop > start)
                    plan.runs.push_back(TokenRun(start, stop, token.Style(), FillIn(after.state)));
                return TWalkStep::Next;
            });
        // A walk that reached the line's end gives its end state; one stopped early gives the
        // state after the stopping token.
        plan.endFill = FillIn(end.value_or(reached));
    }
    // Only the columns asked for are kept, as by PlanColumns.
    const TDisplayColumn shownStart = shownFrom.value_or(column);
    // Runs were pushed uncut, so they are clamped to the shown columns here, and runs left with no
    // cells are removed.
    const TDisplayColumn first = std::clamp(columns.first, shownStart, column);
    const TDisplayColumn last = std::clamp(columns.last, first, column);
    for (TPaintRun& run : plan.runs) {
        const TDisplayColumn runFrom = std::max(run.start, first);
        run.length = std::min(run.start + run.length, last) - runFrom;
        run.start = runFrom;
    }
    std::erase_if(plan.runs, [](const TPaintRun& run) { return run.length <= 0; });
    plan.text = plan.text.substr(static_cast<std::size_t>(first - shownStart),
                                 static_cast<std::size_t>(last - first));
    plan.textStart = first;
}

TColor TPaintPlanner::FillBelow(const TDocument& document) const {
    if (!highlighter_)
        return colours_.background;
    const std::int32_t last = document.Count() - 1;
    // An empty document fills below with the state a first line would start in.
    if (last < 0)
        return FillIn(FirstLineState(*highlighter_));
    return FillIn(StateAfterLine(*highlighter_, document.State(last), last, document.Line(last)));
}

} // namespace quorvel
