// The real main window driven as a user drives it, one scenario per process,
// printing the figures that only a whole process shows: CPU time at rest,
// peak and kept memory. bench/whole_process_figures.sh runs it on two builds side by
// side.
//
//     window_figures start
//     window_figures idle   <file>            open <file> by its full path, then 5 s at rest
//     window_figures copy   <file>            open <file>, select all, copy
//     window_figures reopen <file> <second>   open <file>, then <second> in the same window
//     window_figures open   <file>            open <file>: the waits from confirming the dialog
#include "tests/app/gui_test_support.h"

#include "app/edito_unit.h"
#include "editor/widget/source_edit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using namespace quorvel;

/// A line of /proc/self/status in MiB ("VmHWM", "VmRSS").
double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return -1;
}

/// Starts the peak (VmHWM) again from the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// CPU time of the whole process, every thread, in milliseconds.
double CpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Print(const char* figure, double value) {
    std::printf("%s %.1f\n", figure, value);
    std::fflush(stdout);
}

/// Runs the event loop for `ms` without polling, so that the time at rest is
/// the window's own.
void RestFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Types the file's full path into the dialog's name field, key by key as a
/// user does (the dialog looks up every folder along it), over whatever the
/// field held, and confirms.
void OpenThroughTheDialog(Tassembler_editor& window, const QString& file) {
    test::WhenModal([path = QFileInfo(file).absoluteFilePath()](QWidget& dialog) {
        auto* const nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(&dialog);
        nameField->setFocus();
        nameField->clear();
        QTest::keyClicks(nameField, path);
        QTest::qWait(300);
        static_cast<QDialog&>(dialog).accept();
    });
    window.ffnen1->trigger();
    QTest::qWait(200);
}

/// Five seconds at rest while 30 files come and go in the folder the dialog
/// last showed and in the temporary folder, as other programs do.
int Idle(Tassembler_editor& window, const QString& file) {
    OpenThroughTheDialog(window, file);
    QTest::qWait(1000);
    QProcess churn;
    churn.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("i=0; while [ $i -lt 30 ]; do"
                                " touch \"$1/churn-$$-$i\" \"${TMPDIR:-/tmp}/churn-$$-$i\";"
                                " rm -f \"$1/churn-$$-$i\" \"${TMPDIR:-/tmp}/churn-$$-$i\";"
                                " i=$((i+1)); sleep 0.15; done"),
                 QStringLiteral("sh"), QFileInfo(file).absolutePath()});
    const double before = CpuMs();
    RestFor(5000);
    Print("idle_cpu_ms_5s", CpuMs() - before);
    churn.waitForFinished();
    return 0;
}

int Copy(Tassembler_editor& window, const QString& file) {
    OpenThroughTheDialog(window, file);
    window.Allesmarkieren1->trigger();
    QTest::qWait(100);
    const double rest = StatusMiB("VmRSS");
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    window.Kopieren1->trigger();
    Print("copy_ms", static_cast<double>(timer.elapsed()));
    QTest::qWait(100);
    Print("rss_before_copy_MiB", rest);
    Print("copy_peak_over_rest_MiB", StatusMiB("VmHWM") - rest);
    Print("copy_kept_MiB", StatusMiB("VmRSS") - rest);
    return 0;
}

int Reopen(Tassembler_editor& window, const QString& file, const QString& second) {
    OpenThroughTheDialog(window, file);
    Print("first_open_peak_MiB", StatusMiB("VmHWM"));
    OpenThroughTheDialog(window, second);
    Print("second_open_peak_MiB", StatusMiB("VmHWM"));
    Print("second_open_rss_MiB", StatusMiB("VmRSS"));
    return window.SE_asmText->LineCount() > 0 ? 0 : 1;
}

/// Builds whose scan of the line states goes on after the load tell when it
/// has ended; elsewhere every state is known once the load returns.
template <class Engine> bool StatesKnown(const Engine& engine) {
    if constexpr (requires { engine.AllStatesKnown(); })
        return engine.AllStatesKnown();
    else
        return true;
}

/// The waits from the moment the open dialog is confirmed: the window idle
/// and painted, a Ctrl+End answered, every line's state known; and the peak.
/// Figures are named by the file's size in MB.
int Open(Tassembler_editor& window, const QString& file) {
    const QString prefix =
        QStringLiteral("open_%1MB_").arg(std::llround(QFileInfo(file).size() / 1e6));
    const auto print = [&](const char* figure, double value) {
        Print((prefix + QLatin1String(figure)).toUtf8().constData(), value);
    };
    QElapsedTimer clock;
    test::WhenModal([&clock, path = QFileInfo(file).absoluteFilePath()](QWidget& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        clock.start();
        static_cast<QDialog&>(dialog).accept();
    });
    window.ffnen1->trigger();
    QApplication::processEvents();
    window.repaint();
    print("idle_ms", static_cast<double>(clock.nsecsElapsed()) / 1e6);

    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QElapsedTimer keyClock;
    keyClock.start();
    QApplication::sendEvent(window.SE_asmText, &ctrlEnd);
    window.SE_asmText->viewport()->repaint();
    print("ctrl_end_ms", static_cast<double>(keyClock.nsecsElapsed()) / 1e6);

    while (!StatesKnown(window.SE_asmText->Engine()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    print("states_known_ms", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    print("peak_MiB", StatusMiB("VmHWM"));
    return window.SE_asmText->LineCount() > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer startTimer;
    startTimer.start();
    const double startCpu = CpuMs();
    TQuorvelApplication application(argc, argv);
    const QStringList arguments = TQuorvelApplication::arguments();
    const QString scenario = arguments.value(1);
    const auto windows = std::make_unique<TApplicationWindows>();
    Tassembler_editor& window = windows->MainWindow();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    if (scenario == QLatin1String("start")) {
        Print("start_cpu_ms", CpuMs() - startCpu);
        Print("start_wall_ms", static_cast<double>(startTimer.elapsed()));
        return 0;
    }
    if (scenario == QLatin1String("idle") && arguments.size() == 3)
        return Idle(window, arguments[2]);
    if (scenario == QLatin1String("copy") && arguments.size() == 3)
        return Copy(window, arguments[2]);
    if (scenario == QLatin1String("reopen") && arguments.size() == 4)
        return Reopen(window, arguments[2], arguments[3]);
    if (scenario == QLatin1String("open") && arguments.size() == 3)
        return Open(window, arguments[2]);
    std::fprintf(
        stderr,
        "usage: window_figures start | idle FILE | copy FILE | reopen FILE SECOND | open FILE\n");
    return 2;
}
