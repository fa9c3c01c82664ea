#include "paint_plan.h"

#include "tab_columns.h"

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
    plan.runs.clear();
    if (line.find('\t') == std::string_view::npos)
        plan.text.assign(line);
    else
        plan.text = ExpandTabs(line, tabWidth_);

    if (!highlighter_) {
        if (!plan.text.empty())
            plan.runs.push_back({0, static_cast<std::int32_t>(plan.text.size()), colours_.text,
                                 colours_.background, TFontStyles{}});
        plan.endFill = colours_.background;
        return;
    }
    highlighter_->SetRangeState(state);
    highlighter_->StartLine(plan.text, index);
    while (!highlighter_->AtLineEnd()) {
        const auto length = static_cast<std::int32_t>(highlighter_->TokenText().size());
        if (length > 0) {
            // A none background asks for the fill of the range that the token
            // left the scanner in, so it is resolved right after the token.
            const TColor fill = FillColour();
            const TTokenAttributes* style = highlighter_->TokenStyle();
            plan.runs.push_back(style
                                    ? TPaintRun{highlighter_->TokenStart(), length,
                                                Resolved(style->Foreground(), colours_.text),
                                                Resolved(style->Background(), fill), style->Style()}
                                    : TPaintRun{highlighter_->TokenStart(), length, colours_.text,
                                                fill, TFontStyles{}});
        }
        highlighter_->NextToken();
    }
    plan.endFill = FillColour();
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
