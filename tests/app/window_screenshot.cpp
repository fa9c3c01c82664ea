// Takes the pictures of the main window shown in the README: the real window
// with an AVR source loaded through "Ö&ffnen", as it appears on the screen;
// with --assemble, a copy of the source is assembled first and the picture
// shows the message pane with the first message's line chosen; with --find,
// the "Suchen" dialog stands beside the window, the text found twice.
//
//     app_window_screenshot [--assemble | --find <text>] <source file> <picture.png>
#include "gui_test_support.h"

#include "app/assembler_controller.h"
#include "app/edito_unit.h"
#include "app/message_pane.h"
#include "dialogs/find_dialog.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    quorvel::TQuorvelApplication application(argc, argv);
    QStringList arguments = quorvel::TQuorvelApplication::arguments();
    const bool assemble = arguments.removeAll(QStringLiteral("--assemble")) > 0;
    QString findText;
    if (const qsizetype find = arguments.indexOf(QStringLiteral("--find"));
        find > 0 && find + 1 < arguments.size()) {
        findText = arguments[find + 1];
        arguments.remove(find, 2);
    }
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: app_window_screenshot [--assemble | --find <text>] <source "
                             "file> <picture.png>\n");
        return 2;
    }
    QString source = arguments[1];
    // The assembler writes its output beside the source: a copy keeps it
    // out of the source's folder.
    QTemporaryDir copyFolder;
    if (assemble) {
        const QString copy = copyFolder.filePath(QFileInfo(source).fileName());
        if (!copyFolder.isValid() || !QFile::copy(source, copy))
            return 1;
        source = copy;
    }

    quorvel::TApplicationWindows windows;
    quorvel::Tassembler_editor& window = windows.MainWindow();
    if (assemble)
        window.setGeometry(40, 40, 760, 600); // room for the pane, all on the screen
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    quorvel::test::AnswerFileDialog(source);
    window.ffnen1->trigger();
    if (assemble) {
        window.Assemblieren1->trigger();
        if (!QTest::qWaitFor([&window] { return !window.Assembling->Running(); }, 30000))
            return 1;
        window.NaechsteMeldung1->trigger();
    }
    QRect area = window.frameGeometry();
    if (!findText.isEmpty()) {
        window.Suchen1->trigger();
        quorvel::TFindDialog& dialog = *window.FindDialog1;
        dialog.E_suchen->setText(findText);
        dialog.Weitersuchen->click();
        dialog.Weitersuchen->click();
        // Over the window's lower right corner, the found line left free.
        dialog.move(window.frameGeometry().right() - dialog.frameGeometry().width() + 40,
                    window.frameGeometry().bottom() - dialog.frameGeometry().height() + 40);
        if (!QTest::qWaitForWindowExposed(&dialog))
            return 1;
        area = area.united(dialog.frameGeometry());
    }
    // Let the windows settle: layout, highlighting and painting.
    QTest::qWait(500);
    const QPixmap picture =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return picture.save(arguments[2]) ? 0 : 1;
}
