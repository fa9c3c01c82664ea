#include "form_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace quorvel {

QFont FormFont() {
    // Without the named font, the widths of Arial come closest; the font
    // configuration maps that name to a font of the same widths, or else to
    // the system's sans-serif font. A wider font would make the labels run
    // into their fields, which sit at fixed places.
    const QString named = QStringLiteral("MS Sans Serif");
    QFont font(QFontDatabase::families().contains(named, Qt::CaseInsensitive)
                   ? named
                   : QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QColor MenuColour() {
    return QApplication::palette("QMenu").color(QPalette::Window);
}

void SetBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace quorvel
