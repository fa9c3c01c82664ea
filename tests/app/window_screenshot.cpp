// Takes the picture of the main window shown in the README: the real window
// with an AVR source loaded through "Ö&ffnen", as it appears on the screen.
//
//     app_window_screenshot <source file> <picture.png>
#include "gui_test_support.h"

#include "app/edito_unit.h"

#include <QAction>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    quorvel::TQuorvelApplication application(argc, argv);
    const QStringList arguments = quorvel::TQuorvelApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: app_window_screenshot <source file> <picture.png>\n");
        return 2;
    }
    quorvel::TApplicationWindows windows;
    quorvel::Tassembler_editor& window = windows.MainWindow();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    quorvel::test::AnswerFileDialog(arguments[1]);
    window.ffnen1->trigger();
    // Let the window settle: layout, highlighting and painting.
    QTest::qWait(500);
    const QPixmap picture = window.screen()->grabWindow(
        0, window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
        window.frameGeometry().height());
    return picture.save(arguments[2]) ? 0 : 1;
}
