/*
 * Builds the editor's text and gutter fonts, each a named family at a pixel size, or the system's
 * fixed-pitch font where that family is not installed.
 */
#include "editor/widget/editor_fonts.h"

#include <QFontDatabase>

namespace quorvel {

namespace {

QFont FixedPitchFont(const QString& family, int pixelSize) {
    QFont font = QFontDatabase::hasFamily(family)
                     ? QFont(family)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The size is set after the family is chosen, so the fallback font gets the same size.
    font.setPixelSize(pixelSize);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

QFont EditorTextFont() {
    return FixedPitchFont(QStringLiteral("Courier New"), 13);
}

QFont EditorGutterFont() {
    return FixedPitchFont(QStringLiteral("Terminal"), 11);
}

} // namespace quorvel
