#pragma once

#include "columns.h"
#include "custom_highlighter.h"
#include "document.h"
#include "scan_points.h"
#include "token_attributes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The painter's own colours, which stand where a style says "none".
struct TPaintColours {
    TColor text = 0x000000;
    TColor background = 0xFFFFFF;
};

/// A stretch of a displayed line in one look, its colours resolved.
struct TPaintRun {
    TDisplayColumn start;
    std::int32_t length = 0; ///< cells
    TColor foreground = 0;
    TColor background = 0;
    TFontStyles styles;
};

/// A line as it is painted: its text with tabs expanded, one run per token in
/// column order, and the colour that fills the row behind the line's end. A
/// plan of some columns only holds the text from display column `textStart`
/// on, and runs only where they meet those columns.
struct TLinePaint {
    std::string text;
    TDisplayColumn textStart;
    std::vector<TPaintRun> runs;
    TColor endFill = 0;

    std::string_view RunText(const TPaintRun& run) const {
        return std::string_view(text).substr(static_cast<std::size_t>(run.start - textStart),
                                             static_cast<std::size_t>(run.length));
    }
    /// The display column behind the planned text.
    TDisplayColumn End() const { return textStart + static_cast<std::int32_t>(text.size()); }
};

/// The display columns, `first` to before `last`, that a plan is made for.
struct TPlanColumns {
    TDisplayColumn first;
    TDisplayColumn last{std::numeric_limits<std::int32_t>::max()};
};

/// Decides how lines look wherever they are painted: on screen, on paper or
/// in a page. Screen and print differ only in the colours handed in here, so
/// a change to the colour rules reaches all of them.
class TPaintPlanner {
public:
    /// Without a highlighter, or with a disabled one, the text is plain.
    TPaintPlanner(TCustomHighlighter* highlighter, const TPaintColours& colours,
                  std::int32_t tabWidth);

    /// Plans `line` (as stored, with its tabs), which starts in `state`;
    /// `plan`'s storage is reused. The line is scanned as stored and its
    /// tokens are mapped to display columns, so they are cut as everywhere
    /// else. Returns the state after the line's end step, in which the next
    /// line starts (`state` itself for plain text).
    TRangeState PlanLine(std::string_view line, std::int32_t index, TRangeState state,
                         TLinePaint& plan) const;
    /// As PlanLine, for the display columns `columns` only: a screen's part
    /// of a very long line is kept without all its runs and text.
    TRangeState PlanColumns(std::string_view line, std::int32_t index, TRangeState state,
                            const TPlanColumns& columns, TLinePaint& plan) const;

    /// As PlanColumns, for a long line as stored (tabs expanded here), whose
    /// scan goes on from `from`, a point that `points` gave for the first
    /// column, where the display column is `fromColumn`. Only the tokens up
    /// to the last column are scanned, and their points are kept in
    /// `points`. The fill behind the line is that of the state after the
    /// last token scanned.
    void PlanColumnsFrom(const TScanPoints::TLine& line, TScanPoint from, TDisplayColumn fromColumn,
                         const TPlanColumns& columns, TScanPoints& points, TLinePaint& plan) const;

    /// The fill colour of a range state: the background of its whitespace
    /// style, or the painter's own. It fills behind a line whose scan ends in
    /// the state, and behind a token with no background of its own that
    /// leaves the line in it.
    TColor FillIn(TRangeState state) const;

    /// The fill below the last line: that of the range in which a line after
    /// it would start, so it does not depend on which lines were painted.
    TColor FillBelow(const TDocument& document) const;

    const TPaintColours& Colours() const { return colours_; }

private:
    /// The run of a token in `style` at display columns `start` to before
    /// `stop`; `fill` stands for a none background.
    TPaintRun TokenRun(TDisplayColumn start, TDisplayColumn stop, const TTokenAttributes* style,
                       TColor fill) const;

    TCustomHighlighter* highlighter_; // none when absent or disabled
    TPaintColours colours_;
    std::int32_t tabWidth_;
};

} // namespace quorvel
