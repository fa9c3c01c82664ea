/*
 * Lays an editor document out on printed pages and paints one page at a time. The constructor
 * measures character cells for the device and derives the text columns per row and the rows per
 * page. It then walks every line once to record where each page starts, as a line and a wrapped
 * row of that line. PaintPage starts from that record and plans each line with the same painter
 * the screen uses. It paints rows until the page is full, so it relies on the document keeping the
 * lines and widths it had when laid out.
 */
#include "editor/widget/page_printer.h"

#include "editor/widget/editor_fonts.h"
#include "editor/widget/token_paint_style.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {

// In points rather than pixels, so the printed size follows the device's resolution.
constexpr qreal kPrintPointSize = 10;

} // namespace

TPagePrinter::TPagePrinter(const TEditorEngine& engine, const QString& title,
                           const QPaintDevice& device, bool lineNumbers)
    : engine_(engine), title_(title), font_(EditorTextFont()) {
    font_.setPointSizeF(kPrintPointSize);
    // Paper is white: that is what the none colours stand for here.
    TEditorColours colours;
    colours.background = Qt::white;
    colours.text = Qt::black;
    painter_.SetColours(colours);
    painter_.SetFonts(font_, font_);
    // The cells are measured for the device, so the widths and heights below are in its units.
    painter_.Measure(cells_, engine.Highlighter(), &device);

    pageWidth_ = device.width();
    pageHeight_ = device.height();
    // A header row and a blank row above the text, a blank row and the
    // footer row below it.
    rowsTop_ = 2 * cells_.lineHeight;
    if (lineNumbers) {
        // The count gives the digits of the highest line number: 1234 lines gives 4, so the column
        // is 5 cells wide with its blank cell.
        int digits = 1;
        for (std::int32_t rest = engine.Document().Count(); rest >= 10; rest /= 10)
            ++digits;
        numbersWidth_ = (digits + 1) * cells_.charWidth;
    }
    // Both are kept at least one, so a very narrow or short page still makes progress. For
    // example, 800 units less a 40-unit number column at 8 per cell gives 95 columns.
    columns_ = std::max<std::int32_t>(
        1, static_cast<std::int32_t>((pageWidth_ - numbersWidth_) / cells_.charWidth));
    // Four rows are held back for the header, the footer and the blank row beside each.
    rowsPerPage_ = std::max(1, (pageHeight_ - 4 * cells_.lineHeight) / cells_.lineHeight);

    pages_.push_back({});
    std::int32_t rowsLeft = rowsPerPage_;
    const std::int32_t count = engine.Document().Count();
    for (std::int32_t line = 0; line < count; ++line) {
        const std::string_view text = engine.Document().Line(line);
        // The row count comes from the line's display width at its byte end, not from its byte
        // length.
        const std::int32_t rows =
            RowsOf(engine.DisplayColumn(line, TByteColumn(static_cast<std::int32_t>(text.size())))
                       .Value());
        // A line's rows may spill across pages. With 3 rows left and a 5-row line, 3 rows go on
        // this page, and a new page starts at that line's row 3 and takes the other 2.
        for (std::int32_t row = 0; row < rows;) {
            // A page is opened only when a row still needs room, so a page filled exactly at a
            // line's end leaves no empty trailing page.
            if (rowsLeft == 0) {
                pages_.push_back({line, row});
                rowsLeft = rowsPerPage_;
            }
            const std::int32_t taken = std::min(rowsLeft, rows - row);
            row += taken;
            rowsLeft -= taken;
        }
    }
}

// Ceiling division with a floor of one: an empty line still takes a row, and 81 columns at 80 per
// row take 2.
std::int32_t TPagePrinter::RowsOf(std::int32_t displayWidth) const {
    return std::max<std::int32_t>(1, (displayWidth + columns_ - 1) / columns_);
}

void TPagePrinter::PaintPage(QPainter& painter, int index) const {
    PaintHeaderAndFooter(painter, index);

    const TDocument& document = engine_.Document();
    const TPaintPlanner planner = painter_.Planner(engine_);
    TLinePaint plan;
    TViewGeometry view = cells_;
    painter.save();
    // The cells are placed as on screen, from the text's left edge there,
    // behind the line numbers' column.
    painter.translate(numbersWidth_ - cells_.TextLeft(), rowsTop_);
    const TPageStart start = pages_.at(static_cast<std::size_t>(index));
    std::int32_t line = start.line;
    std::int32_t row = start.row;
    // This holds the line last planned, so a wrapped line is planned once for all its rows.
    std::int32_t planned = -1;
    for (std::int32_t slot = 0; slot < rowsPerPage_ && line < document.Count(); ++slot) {
        if (planned != line) {
            planner.PlanLine(document.Line(line), line, document.State(line), plan);
            planned = line;
        }
        // Only a line's first row gets its number; continuation rows leave the column blank.
        if (row == 0 && numbersWidth_ > 0)
            PaintLineNumber(painter, slot * view.lineHeight, line);
        const TDisplayColumn first(row * columns_);
        const TDisplayColumn last = first + columns_;
        // Moving the view's left column to the row's first column makes the painter draw this
        // slice of the line at the text's left edge.
        view.leftColumn = first;
        const int y = slot * view.lineHeight;
        painter_.PaintRuns(painter, view, y, plan, first, last);
        const TDisplayColumn end = plan.End();
        // Past the line's end, the rest of the row is filled with the plan's end fill, or white
        // where the plan has none.
        if (end < last) {
            const qreal endX = view.ColumnX(std::max(end, first));
            painter.fillRect(QRectF(endX, y, view.ColumnX(last) - endX, view.lineHeight),
                             ToQColor(plan.endFill, Qt::white));
        }
        // Once all rows of the planned line are painted, the next line starts at its first row.
        if (++row >= RowsOf(end.Value())) {
            ++line;
            row = 0;
        }
    }
    painter.restore();
}

void TPagePrinter::PaintLineNumber(QPainter& painter, int y, std::int32_t line) const {
    // In the coordinates of the text rows: the column ends a blank cell
    // before the text's left edge.
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // The box starts the column's width left of the text's edge and stops one cell short, so the
    // numbers stand right-aligned with a blank cell before the text.
    painter.drawText(QRectF(cells_.TextLeft() - numbersWidth_, y, numbersWidth_ - cells_.charWidth,
                            cells_.lineHeight),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
}

void TPagePrinter::PaintHeaderAndFooter(QPainter& painter, int index) const {
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // The metrics are taken for the painter's device, so elision measures in the same units as the
    // page width.
    const QFontMetricsF metrics(font_, painter.device());
    const int height = cells_.lineHeight;
    // A title too long for the page loses its middle, so both ends stay shown.
    painter.drawText(QRectF(0, 0, pageWidth_, height), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title_, Qt::ElideMiddle, pageWidth_));
    // The rule runs halfway through the blank row below the header.
    const qreal rule = height * 1.5;
    painter.drawLine(QPointF(0, rule), QPointF(pageWidth_, rule));
    painter.drawText(QRectF(0, pageHeight_ - height, pageWidth_, height), Qt::AlignCenter,
                     QStringLiteral("Seite %1 von %2").arg(index + 1).arg(PageCount()));
    painter.restore();
}

} // namespace quorvel
