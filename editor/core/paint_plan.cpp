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
        if (length > 0 && start < last && start + length > first) {
            // A none background asks for the fill of the range that the token
            // left the scanner in, so it is resolved right after the token.
            const TColor fill = FillColour();
            const TTokenAttributes* style = highlighter_->TokenStyle();
            addRun(style ? TPaintRun{start, length, Resolved(style->Foreground(), colours_.text),
                                     Resolved(style->Background(), fill), style->Style()}
                         : TPaintRun{start, length, colours_.text, fill, TFontStyles{}});
        }
        highlighter_->NextToken();
    }
    plan.endFill = FillColour();
    keepColumns();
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
