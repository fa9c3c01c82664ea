#include "form_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace quorvel {

QFont FormFont() {
    const QString family = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                     ? QFont(family)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    return font;
}

QColor MenuColour() {
    return QApplication::palette("QMenu").color(QPalette::Window);
}

} // namespace quorvel
