#include "confirmation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace quorvel {

bool Confirm(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), question,
                    QMessageBox::NoButton, parent);
    // The German captions sit on the buttons themselves: standard buttons would
    // show English ones where no German translation of Qt is installed.
    QPushButton* const yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* const no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace quorvel
