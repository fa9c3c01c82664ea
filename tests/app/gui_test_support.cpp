/*
 * Helpers that let GUI tests answer modal windows, check window frames and handle scratch files,
 * plus the per-test setup of the real windows. Each WhenModal answer is a 5 ms timer in a shared
 * list that fires inside the modal's own event loop and removes itself once a visible modal is
 * active. StopWaitingForModals deletes whatever is left and reports how many there were.
 * TWindowTest's cleanup uses that count to fail tests whose expected modal never came.
 */
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "app/system_translations.h"
#include "editor/widget/source_edit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <iostream>
#include <vector>

#include <sys/stat.h>

namespace quorvel::test {

namespace {

/// The answers that wait for their modal window.
std::vector<QTimer*>& WaitingPolls() {
    // Holds only the polls that have not yet found a modal; each entry is owned by the application
    // object until it is removed.
    static std::vector<QTimer*> polls;
    return polls;
}

} // namespace

void WhenModal(std::function<void(QWidget& modal)> answer) {
    auto* const poll = new QTimer(qApp);
    poll->setInterval(5);
    WaitingPolls().push_back(poll);
    // A blocking exec() keeps its own event loop running, so this timer still fires while the code
    // that opened the modal waits.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* const modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        poll->stop();
        // The timer is still emitting this signal, so it is deleted later rather than here.
        poll->deleteLater();
        // It is removed before `answer` runs, so a later StopWaitingForModals neither deletes it
        // twice nor counts it as unanswered.
        std::erase(WaitingPolls(), poll);
        answer(*modal);
    });
    poll->start();
}

int StopWaitingForModals() {
    std::vector<QTimer*> polls;
    // Swapping empties the shared list first, so nothing that runs during the deletes can see
    // stale entries.
    polls.swap(WaitingPolls());
    for (QTimer* poll : polls)
        delete poll;
    return static_cast<int>(polls.size());
}

TModalGuard::TModalGuard() {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
        QWidget* const modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // Counts every modal it closes. A box whose close leaves it visible and active is closed
        // and counted again on the next tick.
        ++shown_;
        modal->close();
    });
    poll_.start();
}

void AnswerBox(const QString& caption, TShownBox* shown) {
    AnswerBoxThen(caption, {}, shown);
}

void AnswerBoxThen(const QString& caption, std::function<void()> next, TShownBox* shown) {
    // QVERIFY2 and QFAIL inside this lambda end only the answer, not the test function; the
    // failure is still recorded.
    WhenModal([caption, shown, next = std::move(next)](QWidget& modal) {
        auto* const box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY2(box != nullptr, "expected a message box");
        if (shown != nullptr) {
            shown->title = box->windowTitle();
            shown->text = box->text();
            shown->icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                shown->buttons << button->text();
        }
        // `next` runs before the click: the click can open the next modal at once, and its answer
        // must already be waiting.
        if (next)
            next();
        // An empty caption closes the box without pressing any of its buttons.
        if (caption.isEmpty()) {
            box->close();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + caption));
    });
}

// The answer must be registered before the action that opens the dialog, because that action
// blocks until the dialog ends.
void AnswerFileDialog(const QString& fileName) {
    WhenModal([fileName](QWidget& modal) {
        auto* const dialog = qobject_cast<QFileDialog*>(&modal);
        QVERIFY2(dialog != nullptr, "expected a file dialog");
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        AcceptFileDialog(*dialog, fileName);
    });
}

void AcceptFileDialog(QWidget& dialog, const QString& fileName) {
    // A dialog used before may still have its last file selected in the list,
    // and a selection wins over the typed name; typing drops it only while the
    // name field has the focus, which depends on when the window got active.
    // Selecting the file first replaces that selection.
    if (auto* const fileDialog = qobject_cast<QFileDialog*>(&dialog))
        fileDialog->selectFile(fileName);
    // Typed into the name field, as a user would: selecting a file does not
    // reach the field while it has the focus.
    auto* const nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Without the name field, the dialog is neither filled in nor accepted.
    QVERIFY(nameField != nullptr);
    nameField->setText(fileName);
    static_cast<QDialog&>(dialog).accept();
}

void CompareWindowFrame(const QWidget& window, const QRect& expected) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QCOMPARE(window.frameGeometry(), expected);
    else
        QCOMPARE(window.size(), expected.size());
}

QString TScratchFolder::File(const QString& name) const {
    // Converts through std::string so the name is joined to the folder the same way as in Path.
    return QString::fromStdString((folder_.Path() / name.toStdString()).string());
}

std::filesystem::path TScratchFolder::Path(const QString& name) const {
    return folder_.Path() / name.toStdString();
}

void TScratchFolder::Write(const QString& name, std::string_view bytes) const {
    folder_.Write(name.toStdString(), bytes);
}

std::string TScratchFolder::Read(const QString& name) const {
    return folder_.Read(name.toStdString());
}

void TWindowTest::init() {
    // The variable is cleared before the windows are built, so none of them starts with an
    // assembler taken from the environment.
    qunsetenv("QUORVEL_AVRA");
    files_ = std::make_unique<TScratchFolder>();
    windows_ = std::make_unique<TApplicationWindows>();
    if (start_ == TWindowStart::Hidden)
        return;
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    Activate();
}

void TWindowTest::cleanup() {
    // The count is taken before the windows go, so no leftover poll can answer a modal opened
    // during teardown.
    const int unanswered = StopWaitingForModals();
    windows_.reset();
    files_.reset();
    qunsetenv("QUORVEL_AVRA");
    // The check comes last, so the windows and files are removed even when it fails.
    QVERIFY2(unanswered == 0, "a modal window that the test meant to answer never came");
}

Tassembler_editor& TWindowTest::window() {
    return windows_->MainWindow();
}

TSourceEdit& TWindowTest::editor() {
    return *window().SE_asmText;
}

void TWindowTest::Modify() {
    window().ExpertenModus1->trigger();
    QTest::keyClicks(&editor(), "abc");
    QVERIFY(editor().Modified());
}

std::string TWindowTest::Text() {
    return editor().Engine().Text();
}

void TWindowTest::Open(const QString& name) {
    AnswerFileDialog(files().File(name));
    // Open blocks inside the dialog's loop until the answer queued above accepts or cancels it.
    window().ffnen1->trigger();
    Activate();
}

void TWindowTest::Activate() {
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    editor().setFocus();
}

std::uintmax_t TScratchFolder::Identity(const QString& name) const {
    struct stat status {};
    if (::stat((folder_.Path() / name.toStdString()).c_str(), &status) != 0)
        return 0;
    return status.st_ino;
}

bool InstallGermanSystemTextsAsAsked(QCoreApplication& application) {
    // Without the variable set to exactly "1", nothing is installed and the suite runs as usual.
    if (qEnvironmentVariable("QUORVEL_TEST_GERMAN_SYSTEM_TEXTS") != QLatin1String("1"))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (InstallGermanSystemTexts(application, folder))
        return true;
    std::cerr << "SKIP: the toolkit's German translations (qtbase_de.qm, Debian package "
                 "qt6-translations-l10n) are not in "
              << folder.toStdString() << '\n';
    // False makes QUORVEL_GUI_TEST_MAIN exit with kSuiteSkipped.
    return false;
}

} // namespace quorvel::test
