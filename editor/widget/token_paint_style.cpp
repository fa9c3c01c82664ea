/*
 * Converts colours between the engine's 0x00BBGGRR values and QColor, and gives the editor font a
 * record's font styles.
 */
#include "editor/widget/token_paint_style.h"

namespace quorvel {

QColor ToQColor(TColor colour, const QColor& fallback) {
    if (colour == clNone)
        return fallback;
    const auto bits = static_cast<std::uint32_t>(colour);
    // Red is the low byte, so 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

TColor ToTColor(const QColor& colour) {
    // Colours given in other specs are converted to RGB first; alpha is dropped.
    const QColor rgb = colour.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                               static_cast<std::uint32_t>(rgb.green()) << 8 |
                               static_cast<std::uint32_t>(rgb.blue()) << 16);
}

QFont FontWithStyles(const QFont& baseFont, TFontStyles styles) {
    QFont font = baseFont;
    // Each style is set or cleared, so the base font's own bold, italic, underline or strike-out
    // never survives.
    font.setBold(styles.Has(TFontStyle::fsBold));
    font.setItalic(styles.Has(TFontStyle::fsItalic));
    font.setUnderline(styles.Has(TFontStyle::fsUnderline));
    font.setStrikeOut(styles.Has(TFontStyle::fsStrikeOut));
    return font;
}

} // namespace quorvel
