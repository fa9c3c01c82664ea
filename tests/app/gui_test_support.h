#pragma once

#include "app/application_windows.h"
#include "app/quorvel_application.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace quorvel {
class Tassembler_editor;
class TSourceEdit;
} // namespace quorvel

namespace quorvel::test {

/// Runs `answer` on the next modal window (a prompt, a file dialog, an error
/// box) as soon as it is shown, from inside its own event loop.
void WhenModal(std::function<void(QWidget& modal)> answer);

/// While it lives, every modal window that appears is closed at once and
/// counted: for the paths that must not ask or show anything.
class TModalGuard {
public:
    TModalGuard();
    TModalGuard(const TModalGuard&) = delete;
    TModalGuard& operator=(const TModalGuard&) = delete;

    int Shown() const { return shown_; }

private:
    QTimer poll_;
    int shown_ = 0;
};

/// What a confirmation or error box showed.
struct TShownBox {
    QString title;
    QString text;
    int icon = 0;
    QStringList buttons;
};

/// Answers the next message box by clicking the button with `caption`, or by
/// closing the box when `caption` is empty; what it showed lands in `shown`.
void AnswerBox(const QString& caption, TShownBox* shown = nullptr);

/// Answers the next file dialog with `fileName`, or cancels it when empty.
void AnswerFileDialog(const QString& fileName);

/// Types `fileName` into the shown file dialog's name field and accepts it.
void AcceptFileDialog(QWidget& dialog, const QString& fileName);

/// Compares a top-level window's frame with `expected` where the platform
/// decides it alone: the offscreen platform has no window manager to place,
/// decorate or resize windows. Elsewhere only the size the program asked for
/// is compared.
void CompareWindowFrame(const QWidget& window, const QRect& expected);

/// A fresh folder for the files of one test, removed with the object.
class TScratchFolder {
public:
    TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    ~TScratchFolder();

    QString File(const QString& name) const;
    void Write(const QString& name, std::string_view bytes) const;
    std::string Read(const QString& name) const;
    /// Which file the name leads to: a replaced file gets a new identity.
    std::uintmax_t Identity(const QString& name) const;

private:
    std::filesystem::path folder_;
};

/// The base of tests on the real windows: before each test function the
/// windows are built and the main window shown, with a fresh scratch folder;
/// after it both go.
class TWindowTest : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    Tassembler_editor& window();
    TSourceEdit& editor();
    const TScratchFolder& files() const { return *files_; }

    /// Types into the document in Experten-Modus, which sets the modified flag.
    void Modify();
    /// The document's text, LF between lines.
    std::string Text();

private:
    std::unique_ptr<TScratchFolder> files_;
    std::unique_ptr<TApplicationWindows> windows_;
};

/// The exit code of a suite that cannot run here; ctest counts it as skipped.
inline constexpr int kSuiteSkipped = 77;

/// With QUORVEL_TEST_GERMAN_SYSTEM_TEXTS=1 in the environment, installs the
/// toolkit's German translations as a German desktop has them, so that a
/// suite shows that they change none of the program's own texts. False, with
/// the reason printed, when this machine lacks them.
bool InstallGermanSystemTextsAsAsked(QCoreApplication& application);

} // namespace quorvel::test

/// The entry of a GUI test program: the tests run inside the real
/// application object, so that errors reach its error box.
#define QUORVEL_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char* argv[]) {                                                             \
        quorvel::TQuorvelApplication application(argc, argv);                                      \
        application.setQuitOnLastWindowClosed(false);                                              \
        if (!quorvel::test::InstallGermanSystemTextsAsAsked(application))                          \
            return quorvel::test::kSuiteSkipped;                                                   \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
