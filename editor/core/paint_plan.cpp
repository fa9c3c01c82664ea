#include "paint_plan.h"

#include "tab_columns.h"

#include <algorithm>

namespace quorvel {

namespace {

TColor Resolved(TColor colour, TColor none) {
    return colour == clNone ? none : colour;
}

} // namespace

TPaintPlanner::TPaintPlanner(TCustomHighlighter* highlighter, const TPaintColours& colours,
                             std::int32_t tabWidth)
    : highlighter_(highlighter && highlighter->Enabled() ? highlighter : nullptr),
      colours_(colours), tabWidth_(tabWidth) {}

void TPaintPlanner::PlanLine(std::string_view line, std::int32_t index, TRangeState state,
                             TLinePaint& plan) const {
    PlanColumns(line, index, state, TPlanColumns{}, plan);
}

TColor TPaintPlanner::FillIn(TRangeState state) const {
    if (highlighter_)
        highlighter_->SetRangeState(state);
    return FillColour();
}

void TPaintPlanner::PlanColumns(std::string_view line, std::int32_t index, TRangeState state,
                                const TPlanColumns& columns, TLinePaint& plan) const {
    plan.runs.clear();
    plan.textStart = 0;
    if (line.find('\t') == std::string_view::npos)
        plan.text.assign(line);
    else
        plan.text = ExpandTabs(line, tabWidth_);

    // Runs are cut to the columns asked for, so that their text is kept.
    const auto textEnd = static_cast<std::int32_t>(plan.text.size());
    const std::int32_t first = std::clamp(columns.first, 0, textEnd);
    const std::int32_t last = std::clamp(columns.last, first, textEnd);
    const auto addRun = [&](TPaintRun run) {
        const std::int32_t from = std::max(run.start, first);
        const std::int32_t to = std::min(run.start + run.length, last);
        if (from >= to)
            return;
        run.start = from;
        run.length = to - from;
        plan.runs.push_back(run);
    };
    const auto keepColumns = [&] {
        if (first == 0 && last == textEnd)
            return;
        plan.text = plan.text.substr(static_cast<std::size_t>(first),
                                     static_cast<std::size_t>(last - first));
        plan.textStart = first;
    };

    if (!highlighter_) {
        addRun({0, textEnd, colours_.text, colours_.background, TFontStyles{}});
        plan.endFill = colours_.background;
        keepColumns();
        return;
    }
    highlighter_->SetRangeState(state);
    highlighter_->StartLine(plan.text, index);
    while (!highlighter_->AtLineEnd()) {
        const auto length = static_cast<std::int32_t>(highlighter_->TokenText().size());
        const std::int32_t start = highlighter_->TokenStart();
        if (length > 0 && start < last && start + length > first)
            addRun(TokenRun(start, start + length));
        highlighter_->NextToken();
    }
    plan.endFill = FillColour();
    keepColumns();
}

TPaintRun TPaintPlanner::TokenRun(std::int32_t start, std::int32_t stop) const {
    // A none background asks for the fill of the range that the token left
    // the scanner in, so it is resolved right after the token.
    const TColor fill = FillColour();
    const TTokenAttributes* style = highlighter_->TokenStyle();
    return style ? TPaintRun{start, stop - start, Resolved(style->Foreground(), colours_.text),
                             Resolved(style->Background(), fill), style->Style()}
                 : TPaintRun{start, stop - start, colours_.text, fill, TFontStyles{}};
}

void TPaintPlanner::PlanColumnsFrom(const TScanPoints::TLine& line, TScanPoint from,
                                    std::int32_t fromColumn, const TPlanColumns& columns,
                                    TScanPoints& points, TLinePaint& plan) const {
    plan.runs.clear();
    plan.text.clear();
    // The shown text grows from the first column on, as far as the tokens
    // reach; before it, the columns are only counted.
    const std::string_view text = line.text;
    std::int32_t byte = from.byte;
    std::int32_t column = fromColumn;
    plan.textStart = -1;
    const auto columnAt = [&](std::int32_t to) {
        for (; byte < to; ++byte) {
            const char ch = text[static_cast<std::size_t>(byte)];
            const std::int32_t next = NextColumn(column, ch, tabWidth_);
            if (next > columns.first) {
                if (plan.textStart < 0)
                    plan.textStart = column;
                plan.text.append(static_cast<std::size_t>(next - column), ch == '\t' ? ' ' : ch);
            }
            column = next;
        }
        return column;
    };
    const auto textEnd = static_cast<std::int32_t>(text.size());
    if (!highlighter_) {
        while (byte < textEnd && column < columns.last)
            columnAt(byte + 1);
        plan.runs.push_back(
            {fromColumn, column - fromColumn, colours_.text, colours_.background, TFontStyles{}});
        plan.endFill = colours_.background;
    } else {
        highlighter_->StartLineAt(text, line.index, line.start, from);
        TScanPoints::TRecorder recorder = points.Recorder(line);
        for (; !highlighter_->AtLineEnd(); highlighter_->NextToken()) {
            const TScanPoint after = highlighter_->PointAfterToken();
            recorder.Passed(after);
            const std::int32_t start = columnAt(highlighter_->TokenStart());
            if (start >= columns.last)
                break;
            const std::int32_t stop = columnAt(after.byte);
            if (stop > columns.first && stop > start)
                plan.runs.push_back(TokenRun(start, stop));
        }
        plan.endFill = FillColour();
    }
    // Only the columns asked for are kept, as by PlanColumns.
    if (plan.textStart < 0)
        plan.textStart = column;
    const std::int32_t first = std::clamp(columns.first, plan.textStart, column);
    const std::int32_t last = std::clamp(columns.last, first, column);
    for (TPaintRun& run : plan.runs) {
        const std::int32_t runFrom = std::max(run.start, first);
        run.length = std::min(run.start + run.length, last) - runFrom;
        run.start = runFrom;
    }
    std::erase_if(plan.runs, [](const TPaintRun& run) { return run.length <= 0; });
    plan.text = plan.text.substr(static_cast<std::size_t>(first - plan.textStart),
                                 static_cast<std::size_t>(last - first));
    plan.textStart = first;
}

TColor TPaintPlanner::FillColour() const {
    const TTokenAttributes* whitespace = highlighter_ ? highlighter_->DefaultStyle(4) : nullptr;
    return whitespace ? Resolved(whitespace->Background(), colours_.background)
                      : colours_.background;
}

TColor TPaintPlanner::FillBelow(const TDocument& document) const {
    if (!highlighter_)
        return colours_.background;
    const std::int32_t last = document.Count() - 1;
    if (last < 0) {
        highlighter_->ResetRangeState();
        return FillColour();
    }
    TLinePaint plan;
    PlanLine(document.Line(last), last, document.State(last), plan);
    return plan.endFill;
}

} // namespace quorvel
