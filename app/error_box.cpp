/*
 * Shows an error in a critical message box titled Quorvel over the active window.
 */
#include "error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quorvel {

void ShowErrorBox(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Quorvel"), message);
}

} // namespace quorvel
