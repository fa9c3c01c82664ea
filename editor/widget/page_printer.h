#pragma once

#include "editor/widget/source_edit_painter.h"
#include "editor/widget/view_geometry.h"

#include "editor/core/editor_engine.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;
class QPainter;

namespace quorvel {

/// The editor's document on paper: each page a header line with the title,
/// the lines as the editor paints them (the same plan and cells, the none
/// colours on white) in the text font at 10 points, long lines wrapped at the
/// page's width, and "Seite <n> von <m>" at the foot. With line numbers, each
/// line's first row has its number in a column left of the text.
class TPagePrinter {
public:
    /// Lays the document out on pages of `device`. The document must not
    /// change while pages are painted.
    TPagePrinter(const TEditorEngine& engine, const QString& title, const QPaintDevice& device,
                 bool lineNumbers = false);

    /// At least one: an empty document prints a page with its header.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// Display columns per printed row, and rows of text per page.
    std::int32_t Columns() const { return columns_; }
    std::int32_t RowsPerPage() const { return rowsPerPage_; }

    /// Paints page `index` (from 0) with `painter`, which is active on a
    /// device of the laid-out size.
    void PaintPage(QPainter& painter, int index) const;

private:
    /// Where a page begins: a line and the row of it (a wrapped line has several).
    struct TPageStart {
        std::int32_t line = 0;
        std::int32_t row = 0;
    };

    /// The rows a line of this many display columns takes.
    std::int32_t RowsOf(std::int32_t displayWidth) const;
    void PaintHeaderAndFooter(QPainter& painter, int index) const;
    void PaintLineNumber(QPainter& painter, int y, std::int32_t line) const;

    const TEditorEngine& engine_;
    QString title_;
    TSourceEditPainter painter_;
    TViewGeometry cells_;
    QFont font_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int rowsTop_ = 0;
    /// The line numbers' column, a blank cell behind the widest number
    /// included; none without line numbers.
    qreal numbersWidth_ = 0;
    std::int32_t columns_ = 1;
    std::int32_t rowsPerPage_ = 1;
    std::vector<TPageStart> pages_;
};

} // namespace quorvel
