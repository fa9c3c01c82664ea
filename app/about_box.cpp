/*
 * Builds the about text from the program's version and the Qt version found at run time, then
 * shows it in the toolkit's about box over the given parent.
 */
#include "about_box.h"

#include "program_version.h"

#include <QMessageBox>
#include <QString>
#include <QtGlobal>

namespace quorvel {

QString AboutText() {
    // %1 takes the program version and %2 the running Qt version, both read as Latin-1.
    return QStringLiteral(
               "<p><b>Quorvel %1</b></p>"
               "<p>Ein Editor für Assembler-Quelltexte der AVR-Mikrocontroller, mit eigener, "
               "regelgesteuerter Syntaxhervorhebung.</p>"
               "<p>Läuft mit Qt %2.</p>"
               "<p>Lizenzen: Qt 6 steht unter der GNU Lesser General Public License, Version 3 "
               "(LGPL-3.0). Die mitgelieferten AVR-Regeln dürfen frei verwendet und verändert "
               "werden.</p>")
        .arg(QString::fromLatin1(ProgramVersion()), QString::fromLatin1(qVersion()));
}

void ShowAboutBox(QWidget* parent) {
    QMessageBox::about(parent, QStringLiteral("Über Quorvel"), AboutText());
}

} // namespace quorvel
