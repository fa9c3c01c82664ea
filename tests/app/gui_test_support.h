#pragma once

#include "app/application_windows.h"
#include "app/quorvel_application.h"
#include "tests/support/temp_folder.h"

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
/// box) as soon as it is shown, from inside its own event loop. It waits
/// until a modal window comes or StopWaitingForModals is called.
void WhenModal(std::function<void(QWidget& modal)> answer);

/// Stops the answers that still wait for their modal window; returns how
/// many there were.
int StopWaitingForModals();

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

/// As AnswerBox, but lets `next` set up the answer to what follows the box
/// (a second box, a file dialog) before it clicks.
void AnswerBoxThen(const QString& caption, std::function<void()> next, TShownBox* shown = nullptr);

/// Answers the next file dialog with `fileName`, or cancels it when empty.
void AnswerFileDialog(const QString& fileName);

/// Types `fileName` into the shown file dialog's name field and accepts it.
void AcceptFileDialog(QWidget& dialog, const QString& fileName);

/// Compares a top-level window's frame with `expected` where the platform
/// decides it alone: the offscreen platform has no window manager to place,
/// decorate or resize windows. Elsewhere only the size the program asked for
/// is compared.
void CompareWindowFrame(const QWidget& window, const QRect& expected);

/// A fresh folder for the files of one test, removed with the object; its
/// files named as the toolkit names them.
class TScratchFolder {
public:
    QString File(const QString& name) const;
    std::filesystem::path Path(const QString& name) const;
    void Write(const QString& name, std::string_view bytes) const;
    std::string Read(const QString& name) const;
    /// Which file the name leads to: a replaced file gets a new identity.
    std::uintmax_t Identity(const QString& name) const;

private:
    testing::TTempFolder folder_;
};

/// How a suite wants the window at the start of each test.
enum class TWindowStart {
    /// Shown and active, the focus in the editor: ready for keys.
    Active,
    /// Built, not shown yet: as start-up leaves it before the event loop.
    Hidden,
};

/// The base of every suite on the real windows. Before each test function
/// the windows are built (and the main window shown and activated), with a
/// fresh scratch folder and no assembler named by the environment; after it
/// both go, and a test whose answer to a modal window was never used fails.
class TWindowTest : public QObject {
    Q_OBJECT
public:
    explicit TWindowTest(TWindowStart start = TWindowStart::Active) : start_(start) {}

protected slots:
    void init();
    void cleanup();

protected:
    TApplicationWindows& windows() { return *windows_; }
    Tassembler_editor& window();
    TSourceEdit& editor();
    const TScratchFolder& files() const { return *files_; }

    /// Types into the document in Experten-Modus, which sets the modified flag.
    void Modify();
    /// The document's text, LF between lines.
    std::string Text();
    /// Opens the scratch file `name` through "Ö&ffnen", as a user does, and
    /// gives the window its activation back from the file dialog.
    void Open(const QString& name);
    /// Activates the main window and puts the focus into the editor:
    /// shortcuts and the focus follow only the active window.
    void Activate();

private:
    TWindowStart start_;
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
