#include "widget/token_paint_style.h"

namespace quorvel {

QColor ToQColor(TColor colour, const QColor& fallback) {
    if (colour == clNone)
        return fallback;
    const auto bits = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

QFont FontWithStyles(const QFont& baseFont, TFontStyles styles) {
    QFont font = baseFont;
    font.setBold(styles.Has(TFontStyle::fsBold));
    font.setItalic(styles.Has(TFontStyle::fsItalic));
    font.setUnderline(styles.Has(TFontStyle::fsUnderline));
    font.setStrikeOut(styles.Has(TFontStyle::fsStrikeOut));
    return font;
}

TTokenPaintStyle PaintStyleOf(const TTokenAttributes* style, const QColor& textColour,
                              const QColor& fillColour) {
    if (!style)
        return {textColour, fillColour, TFontStyles{}};
    return {ToQColor(style->Foreground(), textColour), ToQColor(style->Background(), fillColour),
            style->Style()};
}

} // namespace quorvel
