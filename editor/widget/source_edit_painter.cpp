/*
 * Paints the source editor's viewport: the gutter with line numbers, bookmark boxes and error or
 * warning marks, then each visible line's coloured runs and selection, the area below the text,
 * the right-edge line and the caret. SetFonts builds one font for each style combination. Measure
 * derives the cell size from those fonts and the highlighter's registered styles, so SetFonts must
 * run before Measure and painting. Each line's colours come from a TPaintPlanner plan, and a line
 * whose highlighter state is not yet known is painted blank. For very long lines only the visible
 * columns are planned, and that one plan is kept across repaints until the text version, the
 * columns, the highlighter or the colours change.
 */
#include "editor/widget/source_edit_painter.h"

#include "editor/widget/cp1252_text.h"
#include "editor/widget/token_paint_style.h"

#include "editor/core/code_page_1252.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Bytes without a glyph of their own: control codes (a tab is expanded before
// painting) and the five codes that code page 1252 leaves undefined. They are
// drawn as small boxes, so that they can be seen and selected.
bool IsBoxedByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    // A tab (9) or DEL (127) is boxed, and so is any code below 32 or one of the undefined codes;
    // a space (32) is not.
    return code < 32 || code == 127 || IsUndefinedInCp1252(code);
}

} // namespace

// Bundles what each run of one line shares (view, row top, selection and visible columns), so
// PaintRun and PaintCells take it as one argument.
struct TSourceEditPainter::TLineContext {
    const TViewGeometry& view;
    int y;
    std::optional<TLineSelection> selection;
    TDisplayColumn firstColumn; // the visible columns, first to before last
    TDisplayColumn lastColumn;
};

void TSourceEditPainter::SetFonts(const QFont& textFont, const QFont& gutterFont) {
    // Each index is read as a TFontStyles bit set, so PaintCells can pick a ready font by
    // styles.Bits(); index 0, with no bits set, is the plain font that Measure starts from.
    for (std::size_t bits = 0; bits < styledFonts_.size(); ++bits)
        styledFonts_[bits] = FontWithStyles(textFont, TFontStyles(static_cast<std::uint8_t>(bits)));
    gutterFont_ = gutterFont;
    // The advance of '0' is the digit width that LineNumbersWidth multiplies by the digit count.
    gutterDigitWidth_ = QFontMetricsF(gutterFont).horizontalAdvance(QLatin1Char('0'));
}

void TSourceEditPainter::Measure(TViewGeometry& view, const TCustomHighlighter* highlighter,
                                 const QPaintDevice* device) const {
    // With a device the metrics follow its resolution; without one, Qt's default metrics are used.
    const auto metricsOf = [device](const QFont& font) {
        return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    };
    const QFontMetricsF plain = metricsOf(styledFonts_[0]);
    qreal width = plain.horizontalAdvance(QLatin1Char('M'));
    qreal height = plain.height();
    qreal ascent = plain.ascent();
    // The cell is the widest 'M' and the tallest, highest-ascending line among the plain font and
    // every registered style's font, so all styles share one grid; for example a plain 'M' of 8.0
    // and a bold one of 8.4 give charWidth 8.4.
    const std::int32_t styleCount = highlighter ? highlighter->RegisteredStyleCount() : 0;
    for (std::int32_t i = 0; i < styleCount; ++i) {
        // Style slots the highlighter leaves empty are skipped.
        if (const TTokenAttributes* style = highlighter->RegisteredStyle(i)) {
            const QFontMetricsF metrics = metricsOf(styledFonts_[style->Style().Bits()]);
            width = std::max(width, metrics.horizontalAdvance(QLatin1Char('M')));
            height = std::max(height, metrics.height());
            ascent = std::max(ascent, metrics.ascent());
        }
    }
    view.charWidth = width;
    // Heights are rounded up to whole pixels (14.2 gives 15), and lineHeight is at least 1.
    view.lineHeight = std::max(1, static_cast<int>(std::ceil(height)));
    view.ascent = static_cast<int>(std::ceil(ascent));
}

TPaintPlanner TSourceEditPainter::Planner(const TEditorEngine& engine) const {
    return TPaintPlanner(engine.Highlighter(),
                         {ToTColor(colours_.text), ToTColor(colours_.background)},
                         engine.Options().tabWidth);
}

void TSourceEditPainter::Paint(QPainter& painter, const QRect& area, const TEditorEngine& engine,
                               const TViewGeometry& view, const TCaretLook& caret) const {
    PaintGutter(painter, area, engine, view);

    const TDocument& document = engine.Document();
    const TPaintPlanner planner = Planner(engine);
    // Only rows that touch the repaint area are painted, none above topLine and none past the
    // document's last line.
    const std::int32_t firstLine = std::max(view.topLine, view.LineAt(area.top()));
    const std::int32_t lastLine = std::min(document.Count() - 1, view.LineAt(area.bottom()));
    std::optional<QColor> fillAfterLast;
    for (std::int32_t line = firstLine; line <= lastLine; ++line) {
        const QColor fill = PaintLine(painter, engine, planner, view, line);
        // The last line's end fill is kept only when that line is painted here, so the space below
        // the text can continue it.
        if (line == document.Count() - 1)
            fillAfterLast = fill;
    }

    const int textBottom = view.LineY(document.Count());
    // The space under the text uses, in order of choice, the last line's painted end fill, the
    // planner's fill below the document when the last line's state is known, or the plain
    // background; max with area.top() keeps it inside the repaint area.
    if (textBottom <= area.bottom()) {
        const QRect below(view.GutterWidth(), std::max(textBottom, area.top()),
                          view.viewportSize.width() - view.GutterWidth(),
                          area.bottom() - std::max(textBottom, area.top()) + 1);
        const bool lastKnown = engine.StateKnown(document.Count() - 1);
        painter.fillRect(below, fillAfterLast ? *fillAfterLast
                                : lastKnown   ? ToQColor(planner.FillBelow(document), Qt::black)
                                              : colours_.background);
    }

    // The right-edge line stands at a fixed column and is left out when scrolling puts that column
    // left of the text area.
    const qreal edgeX = view.ColumnX(TViewGeometry::kRightEdgeColumn);
    if (edgeX >= view.TextLeft()) {
        painter.setPen(colours_.rightEdge);
        painter.drawLine(QPointF(edgeX, area.top()), QPointF(edgeX, area.bottom() + 1));
    }
    // The caret comes last so that it lies over the painted text, which the overwrite caret's XOR
    // needs.
    PaintCaret(painter, engine, view, caret);
}

void TSourceEditPainter::PaintGutter(QPainter& painter, const QRect& area,
                                     const TEditorEngine& engine, const TViewGeometry& view) const {
    // The gutter background covers the repaint area's full height, below the last line too.
    painter.fillRect(QRect(0, area.top(), view.GutterWidth(), area.height()), colours_.gutter);
    painter.setFont(gutterFont_);
    if (view.numbersWidth > 0)
        PaintLineNumbers(painter, area, engine, view);
    const TBookmarks& bookmarks = engine.Bookmarks();
    for (int index = 0; index < TBookmarks::kCount; ++index) {
        const std::optional<TTextPos> mark = bookmarks.At(index);
        // Marks on lines outside topLine through topLine + FullRows are skipped.
        if (!mark || mark->line < view.topLine || mark->line > view.topLine + view.FullRows())
            continue;
        // Several marks on one line stand side by side.
        int slot = 0;
        // The slot counts the lower-numbered bookmarks on the same line: with bookmarks 2 and 5 on
        // one line, 2 takes slot 0 and 5 takes slot 1, drawn size + 1 pixels further right.
        for (int other = 0; other < index; ++other)
            if (const auto otherMark = bookmarks.At(other);
                otherMark && otherMark->line == mark->line)
                ++slot;
        // The box is 11 pixels at most and two less than the line height for small fonts:
        // lineHeight 16 gives 11, lineHeight 10 gives 8.
        const int size = std::min(view.lineHeight - 2, 11);
        const QRect box(view.numbersWidth + 2 + slot * (size + 1),
                        view.LineY(mark->line) + (view.lineHeight - size) / 2, size, size);
        painter.fillRect(box, colours_.gutterText);
        painter.setPen(colours_.gutter);
        // The bookmark's index is drawn in the gutter colour on a box in the gutter text colour,
        // the reverse of the line numbers.
        painter.drawText(box, Qt::AlignCenter, QString::number(index));
    }
    PaintLineMarks(painter, engine, view);
}

int TSourceEditPainter::LineNumbersWidth(std::int32_t lineCount) const {
    // Counts the decimal digits of lineCount, at least one: 9 gives 1, 10 gives 2, 1234 gives 4;
    // with a digit width of 7.5 that makes ceil(30.0) = 30 pixels plus the padding on both sides.
    int digits = 1;
    for (std::int32_t rest = lineCount; rest >= 10; rest /= 10)
        ++digits;
    return static_cast<int>(std::ceil(digits * gutterDigitWidth_)) + 2 * kNumberPadding;
}

void TSourceEditPainter::PaintLineNumbers(QPainter& painter, const QRect& area,
                                          const TEditorEngine& engine,
                                          const TViewGeometry& view) const {
    // Only the rows to paint: the numbers cost the screen's lines, not the document's.
    const std::int32_t first = std::max(view.topLine, view.LineAt(area.top()));
    const std::int32_t last = std::min(engine.Document().Count() - 1, view.LineAt(area.bottom()));
    painter.setPen(colours_.gutterText);
    for (std::int32_t line = first; line <= last; ++line)
        painter.drawText(
            QRect(0, view.LineY(line), view.numbersWidth - kNumberPadding, view.lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
}

void TSourceEditPainter::PaintLineMarks(QPainter& painter, const TEditorEngine& engine,
                                        const TViewGeometry& view) const {
    // A round mark at the gutter's right end, beside the bookmarks' boxes; an
    // error outranks a warning on the same line.
    const std::int32_t lastRow = view.topLine + view.FullRows();
    const int size = std::min(view.lineHeight - 4, 9);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A line with several marks gets a dot per mark, all at the same spot; each looks at every
    // mark of that line, so they share one colour.
    for (const TLineMark& mark : engine.LineMarks().All()) {
        if (mark.line < view.topLine || mark.line > lastRow)
            continue;
        const bool error =
            std::ranges::any_of(engine.LineMarks().OnLine(mark.line), [](const TLineMark* other) {
                return other->kind == TLineMarkKind::Error;
            });
        const QColor colour = error ? colours_.errorMark : colours_.warningMark;
        // The dot sits 3 pixels in from the gutter's right end and is centred in the row.
        const QRect dot(view.GutterWidth() - size - 3,
                        view.LineY(mark.line) + (view.lineHeight - size) / 2, size, size);
        painter.setPen(colour.darker(150));
        painter.setBrush(colour);
        painter.drawEllipse(dot);
    }
    // Restoring drops the antialiasing, pen and brush set for the dots.
    painter.restore();
}

namespace {

/// Lines this long are planned for the screen's columns only, scanned from
/// their nearest kept point, and a screen's plan of one is kept.
constexpr std::size_t kLongLine = TScanPoints::kLongLine;

/// Whether `line` can be painted in its colours: its start state is known,
/// and for a long line scanned in part also the state the next line starts
/// in, which colours the end of the line.
bool ColoursKnown(const TEditorEngine& engine, std::int32_t line) {
    // A long line that is scanned in part and has a next line whose state is unknown gives false
    // and is painted blank, even though its own start state is known.
    if (!engine.StateKnown(line))
        return false;
    // A short line, or the document's last line, needs only its own start state.
    return engine.Document().Line(line).size() < kLongLine ||
           line + 1 >= engine.Document().Count() || engine.StateKnown(line + 1);
}

} // namespace

void TSourceEditPainter::SetColours(const TEditorColours& colours) {
    colours_ = colours;
    // The kept plan was made by a planner holding the old text and background colours, so it
    // cannot be reused.
    ForgetKeptPlan();
}

const TLinePaint& TSourceEditPainter::PlanOf(const TEditorEngine& engine,
                                             const TPaintPlanner& planner,
                                             const TViewGeometry& view, std::int32_t line) const {
    const TDocument& document = engine.Document();
    const std::string_view text = document.Line(line);
    // A short line is planned in full on every call into the shared plan_, so the returned
    // reference holds only until the next PlanOf call.
    if (text.size() < kLongLine) {
        planner.PlanLine(text, line, document.State(line), plan_);
        return plan_;
    }
    // The screen's part of a very long line: kept while its text, the view's
    // columns and the highlighter stay, so that the caret's blinking and
    // moving repaint it without scanning it again.
    const TPlanColumns columns{view.leftColumn, view.leftColumn + view.FullColumns() + 1};
    const TCustomHighlighter* highlighter = engine.Highlighter();
    const bool enabled = highlighter && highlighter->Enabled();
    // A change in any part of this key (line, document version, columns, highlighter or its
    // enabled flag) rebuilds the plan; only one such plan is kept.
    const TKeptPlanKey key{line,         document.Version(), columns.first,
                           columns.last, highlighter,        enabled};
    if (!keptPlan_ || keptPlan_->first != key) {
        const TScanPoints::TLine scanned{line, document.Version(), text, document.State(line)};
        // Scanning starts from the nearest kept scan point before the first visible byte column,
        // not from the line's start.
        const TScanPoint from =
            engine.ScanPoints().Before(scanned, engine.ByteColumn(line, columns.first));
        TLinePaint plan;
        // The scan point's byte is turned into its display column so the planner knows where on
        // screen the scan begins.
        planner.PlanColumnsFrom(scanned, from, engine.DisplayColumn(line, TByteColumn(from.byte)),
                                columns, engine.ScanPoints(), plan);
        // Scanned in part, the line's end may lie far off screen: the fill
        // behind it shows in the margin too, and is that of the state the next
        // line starts in. The last line keeps the fill after its scanned part.
        if (line + 1 < document.Count())
            plan.endFill = planner.FillIn(document.State(line + 1));
        keptPlan_.emplace(key, std::move(plan));
    }
    return keptPlan_->second;
}

QColor TSourceEditPainter::PaintLine(QPainter& painter, const TEditorEngine& engine,
                                     const TPaintPlanner& planner, const TViewGeometry& view,
                                     std::int32_t line) const {
    const int y = view.LineY(line);
    // A line whose colours are not known yet becomes a background strip, and the background is
    // returned as its end fill.
    if (!ColoursKnown(engine, line)) {
        // No colours rather than wrong ones: the text follows with its state.
        painter.fillRect(QRect(view.GutterWidth(), y,
                               view.viewportSize.width() - view.GutterWidth(), view.lineHeight),
                         colours_.background);
        return colours_.background;
    }
    const TLinePaint& plan = PlanOf(engine, planner, view, line);
    const std::optional<TLineSelection> selection = engine.SelectionOnLine(line);
    const QRect textArea(view.TextLeft(), y, view.viewportSize.width() - view.TextLeft(),
                         view.lineHeight);
    painter.save();
    painter.setClipRect(textArea);

    // The visible column range is handed on so that runs wholly off screen are skipped.
    PaintRuns(painter, view, y, plan, view.leftColumn, view.leftColumn + view.FullColumns() + 1,
              selection);
    const QColor endFill = ToQColor(plan.endFill, colours_.background);
    const TDisplayColumn end = plan.End();
    // The end fill runs from the plan's last column to the viewport's right edge, and starts at
    // the text's left edge when that column is scrolled off to the left.
    const qreal endX = std::max<qreal>(view.ColumnX(end), view.TextLeft());
    painter.fillRect(QRectF(endX, y, textArea.right() + 1 - endX, view.lineHeight), endFill);
    if (selection) {
        // Selection past the text's end is filled from the later of its start and the text's end;
        // throughLineEnd adds one cell for the line break. For example, text ending at column 10
        // and a selection from 4 through the line end fill just the cell [10, 11) here.
        const TDisplayColumn from = std::max(selection->from, end);
        const TDisplayColumn to =
            std::max(selection->to, from) + (selection->throughLineEnd ? 1 : 0);
        if (to > from)
            painter.fillRect(
                QRectF(view.ColumnX(from), y, (to - from) * view.charWidth, view.lineHeight),
                colours_.selectionBackground);
    }
    // The clip is restored before the margin is filled, since the margin lies outside the text
    // area.
    painter.restore();
    // The margin between gutter and text takes the line's end fill, so a coloured line's fill
    // reaches the gutter.
    painter.fillRect(QRect(view.GutterWidth(), y, TViewGeometry::kMarginWidth, view.lineHeight),
                     endFill);
    return endFill;
}

void TSourceEditPainter::PaintRuns(QPainter& painter, const TViewGeometry& view, int y,
                                   const TLinePaint& plan, TDisplayColumn first,
                                   TDisplayColumn last,
                                   const std::optional<TLineSelection>& selection) const {
    const TLineContext context{view, y, selection, first, last};
    for (const TPaintRun& run : plan.runs) {
        // Runs ending at or before the first visible column, or starting at or after the last, are
        // skipped.
        if (run.start + run.length <= first || run.start >= last)
            continue;
        PaintRun(painter, context, run.start, plan.RunText(run),
                 ToQColor(run.foreground, colours_.text),
                 ToQColor(run.background, colours_.background), run.styles);
    }
}

void TSourceEditPainter::PaintRun(QPainter& painter, const TLineContext& context,
                                  TDisplayColumn start, std::string_view text,
                                  const QColor& foreground, const QColor& background,
                                  TFontStyles styles) const {
    // Only the visible cells are drawn: a long line costs its tokens, not its glyphs.
    const TDisplayColumn end = start + static_cast<std::int32_t>(text.size());
    // The run is cut to the visible columns, one column per byte: a run at [5, 15) shown in [8,
    // 12) paints text.substr(3, 4) from column 8.
    const TDisplayColumn from = std::max(start, context.firstColumn);
    const TDisplayColumn to = std::min(end, context.lastColumn);
    if (from >= to)
        return;
    const auto piece = [&](TDisplayColumn a, TDisplayColumn b) {
        return text.substr(static_cast<std::size_t>(a - start), static_cast<std::size_t>(b - a));
    };
    if (!context.selection) {
        PaintCells(painter, context, from, piece(from, to), foreground, background, styles);
        return;
    }
    // The visible piece splits into at most three parts. A piece [8, 12) with selection [10, 20)
    // gives selFrom 10 and selTo 12: [8, 10) in its own colours and [10, 12) in selection colours.
    const TDisplayColumn selFrom = std::clamp(context.selection->from, from, to);
    const TDisplayColumn selTo = std::clamp(context.selection->to, selFrom, to);
    if (from < selFrom)
        PaintCells(painter, context, from, piece(from, selFrom), foreground, background, styles);
    if (selFrom < selTo)
        PaintCells(painter, context, selFrom, piece(selFrom, selTo), colours_.selectionText,
                   colours_.selectionBackground, styles);
    if (selTo < to)
        PaintCells(painter, context, selTo, piece(selTo, to), foreground, background, styles);
}

void TSourceEditPainter::PaintCells(QPainter& painter, const TLineContext& context,
                                    TDisplayColumn start, std::string_view text,
                                    const QColor& foreground, const QColor& background,
                                    TFontStyles styles) const {
    const TViewGeometry& view = context.view;
    const qreal left = view.ColumnX(start);
    // The background covers the whole piece, charWidth per byte, before any glyph, so glyphs
    // narrower than the cell leave no gaps.
    painter.fillRect(
        QRectF(left, context.y, static_cast<qreal>(text.size()) * view.charWidth, view.lineHeight),
        background);
    painter.setFont(styledFonts_[styles.Bits()]);
    painter.setPen(foreground);
    const int baseline = context.y + view.ascent;
    std::size_t runStart = 0;
    // Drawable bytes in a row go out in one drawText at their first cell. A boxed byte ends the
    // row and gets an outline instead: for bytes "ab", 0x01, "c", this draws "ab" at column 0, a
    // box at column 2 and "c" at column 3.
    const auto drawRun = [&](std::size_t runEnd) {
        if (runEnd > runStart)
            painter.drawText(
                QPointF(left + static_cast<qreal>(runStart) * view.charWidth, baseline),
                Cp1252ToQString(text.substr(runStart, runEnd - runStart)));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsBoxedByte(text[i]))
            continue;
        drawRun(i);
        const QRectF cell(left + static_cast<qreal>(i) * view.charWidth, context.y, view.charWidth,
                          view.lineHeight);
        // The box is inset 1.5 pixels at the sides and 2.5 at the top and bottom of its cell.
        painter.drawRect(cell.adjusted(1.5, 2.5, -1.5, -2.5));
        runStart = i + 1;
    }
    drawRun(text.size());
}

void TSourceEditPainter::PaintCaret(QPainter& painter, const TEditorEngine& engine,
                                    const TViewGeometry& view, const TCaretLook& caret) const {
    // The drag-and-drop target is a 2-pixel bar, drawn even while the blinking caret is hidden.
    if (caret.dropMarker) {
        const TTextPos drop = *caret.dropMarker;
        const qreal x = view.ColumnX(engine.DisplayColumn(drop));
        painter.fillRect(QRectF(x, view.LineY(drop.line), 2, view.lineHeight), colours_.text);
    }
    if (!caret.visible)
        return;
    const TTextPos pos = engine.CaretPos();
    const qreal x = view.ColumnX(engine.DisplayColumn(pos));
    // A caret scrolled left of the text area is not drawn, so it never lands on the gutter.
    if (x < view.TextLeft())
        return;
    const int y = view.LineY(pos.line);
    // In insert mode the caret is a 2-pixel bar; otherwise it covers the whole cell.
    if (caret.insertMode) {
        painter.fillRect(QRectF(x, y, 2, view.lineHeight), colours_.text);
        return;
    }
    painter.save();
    // XOR with white inverts every pixel of the cell, so the character under the overwrite caret
    // stays readable in inverted colours.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRectF(x, y, view.charWidth, view.lineHeight), Qt::white);
    painter.restore();
}

} // namespace quorvel
