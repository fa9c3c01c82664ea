#include "widget/source_edit_painter.h"

#include "widget/cp1252_text.h"
#include "widget/token_paint_style.h"

#include "core/code_page_1252.h"

#include <QFontMetricsF>

#include <algorithm>

namespace quorvel {

namespace {

// Bytes without a glyph of their own: control codes (a tab is expanded before
// painting) and the five codes that code page 1252 leaves undefined. They are
// drawn as small boxes, so that they can be seen and selected.
bool IsBoxedByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127 || IsUndefinedInCp1252(code);
}

} // namespace

struct TSourceEditPainter::TLineContext {
    const TViewGeometry& view;
    int y;
    std::optional<TLineSelection> selection;
    std::int32_t firstColumn; // the visible display columns, first to before last
    std::int32_t lastColumn;
};

void TSourceEditPainter::SetFonts(const QFont& textFont, const QFont& gutterFont) {
    for (std::size_t bits = 0; bits < styledFonts_.size(); ++bits)
        styledFonts_[bits] = FontWithStyles(textFont, TFontStyles(static_cast<std::uint8_t>(bits)));
    gutterFont_ = gutterFont;
}

void TSourceEditPainter::Measure(TViewGeometry& view, const TCustomHighlighter* highlighter) const {
    const QFontMetricsF plain(styledFonts_[0]);
    qreal width = plain.horizontalAdvance(QLatin1Char('M'));
    qreal height = plain.height();
    qreal ascent = plain.ascent();
    const std::int32_t styleCount = highlighter ? highlighter->StyleCount() : 0;
    for (std::int32_t i = 0; i < styleCount; ++i) {
        if (const TTokenAttributes* style = highlighter->StyleAt(i)) {
            const QFontMetricsF metrics(styledFonts_[style->Style().Bits()]);
            width = std::max(width, metrics.horizontalAdvance(QLatin1Char('M')));
            height = std::max(height, metrics.height());
            ascent = std::max(ascent, metrics.ascent());
        }
    }
    view.charWidth = width;
    view.lineHeight = std::max(1, static_cast<int>(std::ceil(height)));
    view.ascent = static_cast<int>(std::ceil(ascent));
}

QColor TSourceEditPainter::FillColour(const TCustomHighlighter* highlighter) const {
    if (!highlighter)
        return colours_.background;
    const TTokenAttributes* whitespace = highlighter->DefaultStyle(4);
    return whitespace ? ToQColor(whitespace->Background(), colours_.background)
                      : colours_.background;
}

namespace {

TCustomHighlighter* ActiveHighlighter(const TEditorEngine& engine) {
    TCustomHighlighter* highlighter = engine.Highlighter();
    return highlighter && highlighter->Enabled() ? highlighter : nullptr;
}

// The fill below the last line is that of the range in which a line after the
// last one would start, so it does not depend on which lines are on screen.
QColor FillBelowText(const TSourceEditPainter& painter, const TEditorEngine& engine) {
    TCustomHighlighter* highlighter = ActiveHighlighter(engine);
    if (!highlighter)
        return painter.FillColour(nullptr);
    const TDocument& document = engine.Document();
    const std::int32_t last = document.Count() - 1;
    if (last < 0) {
        highlighter->ResetRangeState();
    } else {
        highlighter->SetRangeState(document.State(last));
        const std::string display = engine.ExpandTabs(document.Line(last));
        highlighter->StartLine(display, last);
        highlighter->ScanToLineEnd();
    }
    return painter.FillColour(highlighter);
}

} // namespace

void TSourceEditPainter::Paint(QPainter& painter, const QRect& area, const TEditorEngine& engine,
                               const TViewGeometry& view, const TCaretLook& caret) const {
    PaintGutter(painter, area, engine, view);

    const TDocument& document = engine.Document();
    const std::int32_t firstLine = std::max(view.topLine, view.LineAt(area.top()));
    const std::int32_t lastLine = std::min(document.Count() - 1, view.LineAt(area.bottom()));
    std::optional<QColor> fillAfterLast;
    for (std::int32_t line = firstLine; line <= lastLine; ++line) {
        const QColor fill = PaintLine(painter, engine, view, line);
        if (line == document.Count() - 1)
            fillAfterLast = fill;
    }

    const int textBottom = view.LineY(document.Count());
    if (textBottom <= area.bottom()) {
        const QRect below(TViewGeometry::kGutterWidth, std::max(textBottom, area.top()),
                          view.viewportSize.width() - TViewGeometry::kGutterWidth,
                          area.bottom() - std::max(textBottom, area.top()) + 1);
        painter.fillRect(below, fillAfterLast ? *fillAfterLast : FillBelowText(*this, engine));
    }

    const qreal edgeX = view.ColumnX(TViewGeometry::kRightEdgeColumn);
    if (edgeX >= TViewGeometry::TextLeft()) {
        painter.setPen(colours_.rightEdge);
        painter.drawLine(QPointF(edgeX, area.top()), QPointF(edgeX, area.bottom() + 1));
    }
    PaintCaret(painter, engine, view, caret);
}

void TSourceEditPainter::PaintGutter(QPainter& painter, const QRect& area,
                                     const TEditorEngine& engine, const TViewGeometry& view) const {
    painter.fillRect(QRect(0, area.top(), TViewGeometry::kGutterWidth, area.height()),
                     colours_.gutter);
    painter.setFont(gutterFont_);
    const TBookmarks& bookmarks = engine.Bookmarks();
    for (int index = 0; index < TBookmarks::kCount; ++index) {
        const std::optional<TTextPos> mark = bookmarks.At(index);
        if (!mark || mark->line < view.topLine || mark->line > view.topLine + view.FullRows())
            continue;
        // Several marks on one line stand side by side.
        int slot = 0;
        for (int other = 0; other < index; ++other)
            if (const auto otherMark = bookmarks.At(other);
                otherMark && otherMark->line == mark->line)
                ++slot;
        const int size = std::min(view.lineHeight - 2, 11);
        const QRect box(2 + slot * (size + 1),
                        view.LineY(mark->line) + (view.lineHeight - size) / 2, size, size);
        painter.fillRect(box, colours_.gutterText);
        painter.setPen(colours_.gutter);
        painter.drawText(box, Qt::AlignCenter, QString::number(index));
    }
    PaintLineMarks(painter, engine, view);
}

void TSourceEditPainter::PaintLineMarks(QPainter& painter, const TEditorEngine& engine,
                                        const TViewGeometry& view) const {
    // A round mark at the gutter's right end, beside the bookmarks' boxes; an
    // error outranks a warning on the same line.
    const std::int32_t lastRow = view.topLine + view.FullRows();
    const int size = std::min(view.lineHeight - 4, 9);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TLineMark& mark : engine.LineMarks().All()) {
        if (mark.line < view.topLine || mark.line > lastRow)
            continue;
        const bool error =
            std::ranges::any_of(engine.LineMarks().OnLine(mark.line), [](const TLineMark* other) {
                return other->kind == TLineMarkKind::Error;
            });
        const QColor colour = error ? colours_.errorMark : colours_.warningMark;
        const QRect dot(TViewGeometry::kGutterWidth - size - 3,
                        view.LineY(mark.line) + (view.lineHeight - size) / 2, size, size);
        painter.setPen(colour.darker(150));
        painter.setBrush(colour);
        painter.drawEllipse(dot);
    }
    painter.restore();
}

QColor TSourceEditPainter::PaintLine(QPainter& painter, const TEditorEngine& engine,
                                     const TViewGeometry& view, std::int32_t line) const {
    const TDocument& document = engine.Document();
    const std::string display = engine.ExpandTabs(document.Line(line));
    const TLineContext context{view, view.LineY(line), engine.SelectionOnLine(line),
                               view.leftColumn, view.leftColumn + view.FullColumns() + 1};
    const QRect textArea(TViewGeometry::TextLeft(), context.y,
                         view.viewportSize.width() - TViewGeometry::TextLeft(), view.lineHeight);
    painter.save();
    painter.setClipRect(textArea);

    QColor endFill = colours_.background;
    if (TCustomHighlighter* highlighter = ActiveHighlighter(engine)) {
        highlighter->SetRangeState(document.State(line));
        highlighter->StartLine(display, line);
        while (!highlighter->AtLineEnd()) {
            const std::int32_t start = highlighter->TokenStart();
            const std::string_view text = highlighter->TokenText();
            const auto end = start + static_cast<std::int32_t>(text.size());
            if (!text.empty() && end > context.firstColumn && start < context.lastColumn) {
                const TTokenPaintStyle style =
                    PaintStyleOf(highlighter->TokenStyle(), colours_.text, FillColour(highlighter));
                PaintRun(painter, context, start, text, style.foreground, style.background,
                         style.styles);
            }
            highlighter->NextToken();
        }
        endFill = FillColour(highlighter);
    } else {
        PaintRun(painter, context, 0, display, colours_.text, colours_.background, TFontStyles{});
    }

    const auto length = static_cast<std::int32_t>(display.size());
    const qreal endX = std::max<qreal>(view.ColumnX(length), TViewGeometry::TextLeft());
    painter.fillRect(QRectF(endX, context.y, textArea.right() + 1 - endX, view.lineHeight),
                     endFill);
    if (context.selection) {
        const std::int32_t from = std::max(context.selection->from, length);
        const std::int32_t to =
            std::max(context.selection->to, from) + (context.selection->throughLineEnd ? 1 : 0);
        if (to > from)
            painter.fillRect(QRectF(view.ColumnX(from), context.y, (to - from) * view.charWidth,
                                    view.lineHeight),
                             colours_.selectionBackground);
    }
    painter.restore();
    painter.fillRect(
        QRect(TViewGeometry::kGutterWidth, context.y, TViewGeometry::kMarginWidth, view.lineHeight),
        endFill);
    return endFill;
}

void TSourceEditPainter::PaintRun(QPainter& painter, const TLineContext& context,
                                  std::int32_t start, std::string_view text,
                                  const QColor& foreground, const QColor& background,
                                  TFontStyles styles) const {
    // Only the visible cells are drawn: a long line costs its tokens, not its glyphs.
    const auto end = start + static_cast<std::int32_t>(text.size());
    const std::int32_t from = std::max(start, context.firstColumn);
    const std::int32_t to = std::min(end, context.lastColumn);
    if (from >= to)
        return;
    const auto piece = [&](std::int32_t a, std::int32_t b) {
        return text.substr(static_cast<std::size_t>(a - start), static_cast<std::size_t>(b - a));
    };
    if (!context.selection) {
        PaintCells(painter, context, from, piece(from, to), foreground, background, styles);
        return;
    }
    const std::int32_t selFrom = std::clamp(context.selection->from, from, to);
    const std::int32_t selTo = std::clamp(context.selection->to, selFrom, to);
    if (from < selFrom)
        PaintCells(painter, context, from, piece(from, selFrom), foreground, background, styles);
    if (selFrom < selTo)
        PaintCells(painter, context, selFrom, piece(selFrom, selTo), colours_.selectionText,
                   colours_.selectionBackground, styles);
    if (selTo < to)
        PaintCells(painter, context, selTo, piece(selTo, to), foreground, background, styles);
}

void TSourceEditPainter::PaintCells(QPainter& painter, const TLineContext& context,
                                    std::int32_t start, std::string_view text,
                                    const QColor& foreground, const QColor& background,
                                    TFontStyles styles) const {
    const TViewGeometry& view = context.view;
    const qreal left = view.ColumnX(start);
    painter.fillRect(
        QRectF(left, context.y, static_cast<qreal>(text.size()) * view.charWidth, view.lineHeight),
        background);
    painter.setFont(styledFonts_[styles.Bits()]);
    painter.setPen(foreground);
    const int baseline = context.y + view.ascent;
    std::size_t runStart = 0;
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
        painter.drawRect(cell.adjusted(1.5, 2.5, -1.5, -2.5));
        runStart = i + 1;
    }
    drawRun(text.size());
}

void TSourceEditPainter::PaintCaret(QPainter& painter, const TEditorEngine& engine,
                                    const TViewGeometry& view, const TCaretLook& caret) const {
    if (caret.dropMarker) {
        const TTextPos drop = *caret.dropMarker;
        const qreal x = view.ColumnX(engine.DisplayColumn(drop.line, drop.column));
        painter.fillRect(QRectF(x, view.LineY(drop.line), 2, view.lineHeight), colours_.text);
    }
    if (!caret.visible)
        return;
    const TTextPos pos = engine.CaretPos();
    const qreal x = view.ColumnX(engine.DisplayColumn(pos.line, pos.column));
    if (x < TViewGeometry::TextLeft())
        return;
    const int y = view.LineY(pos.line);
    if (caret.insertMode) {
        painter.fillRect(QRectF(x, y, 2, view.lineHeight), colours_.text);
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRectF(x, y, view.charWidth, view.lineHeight), Qt::white);
    painter.restore();
}

} // namespace quorvel
