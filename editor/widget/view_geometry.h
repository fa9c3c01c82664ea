#pragma once

#include "editor/core/columns.h"

#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel {

/// Where things are on the editor's viewport: the gutter (line numbers, when
/// shown, then the marks), the narrow margin beside it, then the text in fixed-width cells from the
/// top line and the left column on.
struct TViewGeometry {
    /// The gutter's width for its marks: all of it without line numbers.
    static constexpr int kGutterWidth = 30;
    static constexpr int kMarginWidth = 2;
    static constexpr TDisplayColumn kRightEdgeColumn{80};

    /// The line numbers' column at the gutter's left, before its marks; none
    /// without line numbers.
    int numbersWidth = 0;

    qreal charWidth = 8;
    int lineHeight = 16;
    int ascent = 12;
    std::int32_t topLine = 0;
    TDisplayColumn leftColumn; ///< at the text's left edge
    QSize viewportSize;

    int GutterWidth() const { return numbersWidth + kGutterWidth; }
    int TextLeft() const { return GutterWidth() + kMarginWidth; }
    qreal ColumnX(TDisplayColumn column) const {
        return TextLeft() + (column - leftColumn) * charWidth;
    }
    int LineY(std::int32_t line) const { return (line - topLine) * lineHeight; }
    /// Whole rows that fit; at least one.
    std::int32_t FullRows() const { return std::max(1, viewportSize.height() / lineHeight); }
    /// Whole columns that fit; at least one.
    std::int32_t FullColumns() const {
        return std::max(1, static_cast<int>((viewportSize.width() - TextLeft()) / charWidth));
    }
    /// The line under a vertical position (may lie outside the document).
    std::int32_t LineAt(qreal y) const {
        return topLine + static_cast<std::int32_t>(std::floor(y / lineHeight));
    }
    /// The display column whose left edge is nearest to a horizontal position.
    TDisplayColumn ColumnAt(qreal x) const {
        const auto cells =
            static_cast<std::int32_t>(std::floor((x - TextLeft()) / charWidth + 0.5));
        return std::max(TDisplayColumn(0), leftColumn + cells);
    }
};

} // namespace quorvel
