#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace quorvel {

/// The font of the application's windows, "MS Sans Serif" 11 pixels high;
/// where the system lacks that family, a font of about its widths, or else the
/// system's sans-serif font, at that size.
QFont FormFont();

/// The platform's medium gray: red 160, green 160, blue 164.
inline QColor MedGray() {
    return {160, 160, 164};
}

/// The background colour of menus on this system.
QColor MenuColour();

/// Fills `widget`'s background with `colour`.
void SetBackground(QWidget& widget, const QColor& colour);

} // namespace quorvel
