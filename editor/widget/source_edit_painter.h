#pragma once

#include "editor/widget/view_geometry.h"

#include "editor/core/editor_engine.h"
#include "editor/core/paint_plan.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include <array>
#include <optional>
#include <utility>

namespace quorvel {

/// The editor's own colours, used where the highlighter's styles say "none".
struct TEditorColours {
    QColor background{160, 160, 164}; // medium gray
    QColor text{Qt::black};
    QColor gutter{Qt::lightGray};
    QColor gutterText{Qt::black};
    QColor rightEdge{192, 192, 192}; // silver
    QColor selectionBackground{Qt::darkBlue};
    QColor selectionText{Qt::white};
    QColor errorMark{220, 0, 0};     // red
    QColor warningMark{255, 140, 0}; // orange
};

/// How the caret shows: hidden while it blinks off or without focus, a thin
/// bar in insert mode and a block in overwrite mode. A drag of the selection
/// shows where it will drop.
struct TCaretLook {
    bool visible = false;
    bool insertMode = true;
    std::optional<TTextPos> dropMarker;
};

/// Paints the editor's visible lines: gutter with line numbers (when the
/// geometry makes room for them), bookmarks and line marks, the text token by
/// token in the highlighter's styles, selection, right edge and caret. Only
/// the lines that meet the area to paint are scanned.
class TSourceEditPainter {
public:
    void SetFonts(const QFont& textFont, const QFont& gutterFont);
    void SetColours(const TEditorColours& colours);
    /// The highlighter's rules or styles changed: a kept plan is stale.
    void ForgetKeptPlan() const { keptPlan_.reset(); }
    const QFont& TextFont() const { return styledFonts_[0]; }

    /// The geometry's cell size for the text font and the highlighter's
    /// registered styles (the widest of them), on `device` (the screen when none).
    void Measure(TViewGeometry& view, const TCustomHighlighter* highlighter,
                 const QPaintDevice* device = nullptr) const;

    /// The width of the gutter's line numbers for a document of `lineCount`
    /// lines: as many digits as its last number has.
    int LineNumbersWidth(std::int32_t lineCount) const;

    /// The planner of this painter's colours for the engine's highlighter.
    TPaintPlanner Planner(const TEditorEngine& engine) const;

    void Paint(QPainter& painter, const QRect& area, const TEditorEngine& engine,
               const TViewGeometry& view, const TCaretLook& caret) const;

    /// Paints the runs of `plan` that meet the display columns `first` to
    /// before `last`, in the row at `y` of `view`; a selected part in the
    /// selection's colours.
    void PaintRuns(QPainter& painter, const TViewGeometry& view, int y, const TLinePaint& plan,
                   TDisplayColumn first, TDisplayColumn last,
                   const std::optional<TLineSelection>& selection = std::nullopt) const;

private:
    struct TLineContext;

    void PaintGutter(QPainter& painter, const QRect& area, const TEditorEngine& engine,
                     const TViewGeometry& view) const;
    void PaintLineNumbers(QPainter& painter, const QRect& area, const TEditorEngine& engine,
                          const TViewGeometry& view) const;
    void PaintLineMarks(QPainter& painter, const TEditorEngine& engine,
                        const TViewGeometry& view) const;
    /// What a kept plan depends on besides the colours.
    struct TKeptPlanKey {
        std::int32_t line;
        std::uint64_t version;
        TDisplayColumn firstColumn;
        TDisplayColumn lastColumn;
        const TCustomHighlighter* highlighter;
        bool highlighterEnabled;
        bool operator==(const TKeptPlanKey&) const = default;
    };

    /// The plan of `line` as the screen shows it.
    const TLinePaint& PlanOf(const TEditorEngine& engine, const TPaintPlanner& planner,
                             const TViewGeometry& view, std::int32_t line) const;
    /// Paints one line and returns the fill colour in force after it.
    QColor PaintLine(QPainter& painter, const TEditorEngine& engine, const TPaintPlanner& planner,
                     const TViewGeometry& view, std::int32_t line) const;
    void PaintRun(QPainter& painter, const TLineContext& context, TDisplayColumn start,
                  std::string_view text, const QColor& foreground, const QColor& background,
                  TFontStyles styles) const;
    void PaintCells(QPainter& painter, const TLineContext& context, TDisplayColumn start,
                    std::string_view text, const QColor& foreground, const QColor& background,
                    TFontStyles styles) const;
    void PaintCaret(QPainter& painter, const TEditorEngine& engine, const TViewGeometry& view,
                    const TCaretLook& caret) const;

    TEditorColours colours_;
    std::array<QFont, 16> styledFonts_; // by font-style bits
    /// Space on each side of the line numbers.
    static constexpr int kNumberPadding = 3;

    QFont gutterFont_;
    qreal gutterDigitWidth_ = 0;
    mutable TLinePaint plan_; // one line's plan, its storage kept between lines
    /// The screen's plan of the last very long line painted.
    mutable std::optional<std::pair<TKeptPlanKey, TLinePaint>> keptPlan_;
};

} // namespace quorvel
