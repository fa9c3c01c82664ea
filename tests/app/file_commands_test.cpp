// "Speichern &unter", files opened from outside (the command line's file,
// files dropped from the file manager) and the "&Info" entries.
#include "gui_test_support.h"

#include "app/about_box.h"
#include "app/edito_unit.h"
#include "app/program_version.h"
#include "editor/widget/source_edit.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The prompt that must come before a dropped file replaces modified text; both drop tests compare
// the shown box's text with it.
const QString kOpenQuestion = QStringLiteral("Wollen Sie ihre Arbeit vorher speichern?");

/// Drags `data` onto the middle of `widget` and drops it there; returns
/// whether the drag was accepted.
bool DragAndDrop(QWidget& widget, const QMimeData& data) {
    // The drag enters at the widget's centre. The drop event is only sent if the enter event was
    // accepted, so a widget that turns the drag away yields false without ever seeing a drop.
    const QPoint middle = widget.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return drop.isAccepted();
}

// Wraps one local path as a file URL, the form a file manager's drag carries. The unique_ptr keeps
// the data alive through the whole DragAndDrop call it is passed to.
std::unique_ptr<QMimeData> FileData(const QString& fileName) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(fileName)});
    return data;
}

} // namespace

class FileCommandsTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Checks that "Speichern &unter" writes the current text to a newly chosen file and leaves the
    // loaded file as it was. Afterwards "&Speichern" must write to the new file without asking for
    // a name.
    void SaveAsWritesTheNewFileAndSaveFollowsIt() {
        files().Write("old.asm", "old\n");
        window().OpenFile(files().Path("old.asm"));
        editor().AppendLine("more");

        // What the dialog shows, taken while it is shown: it is gone once closed.
        QString shown;
        QString filter;
        QString folder;
        WhenModal([&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            shown = dialog.objectName();
            filter = dialog.selectedNameFilter();
            folder = dialog.directory().absolutePath();
            // Choosing new.asm in the dialog makes it the target of this save.
            AcceptFileDialog(modal, files().File("new.asm"));
        });
        window().Speichernunter1->trigger();
        // The save dialog of "&Speichern", with its filter and options.
        QCOMPARE(shown, window().SD_Speichern->objectName());
        QCOMPARE(filter, QStringLiteral("Assembler (*.asm)"));
        // The dialog opens in the folder of the file that is loaded.
        QCOMPARE(folder, QFileInfo(files().File("old.asm")).absolutePath());
        // Each line is saved followed by "\n", so "old" plus the appended "more" gives
        // "old\nmore\n".
        QCOMPARE(files().Read("new.asm"), std::string("old\nmore\n"));
        QCOMPARE(files().Read("old.asm"), std::string("old\n"));

        editor().AppendLine("last");
        TModalGuard silent;
        window().MM_Speichern->trigger();
        // No modal window shows, so the save after "Speichern unter" needs no dialog.
        QCOMPARE(silent.Shown(), 0);
        QCOMPARE(files().Read("new.asm"), std::string("old\nmore\nlast\n"));
        QCOMPARE(files().Read("old.asm"), std::string("old\n"));
    }

    void CancelledSaveAsChangesNothing() {
        files().Write("doc.asm", "doc\n");
        window().OpenFile(files().Path("doc.asm"));
        Modify();
        const std::string text = Text();
        // An empty answer cancels the file dialog.
        AnswerFileDialog({});
        window().Speichernunter1->trigger();
        QCOMPARE(Text(), text);
        QVERIFY(editor().Modified());
        QCOMPARE(files().Read("doc.asm"), std::string("doc\n"));
        // Only doc.asm remains in the folder, so a cancelled save leaves no new or temporary file
        // behind.
        QCOMPARE(QDir(files().File({})).entryList(QDir::Files), QStringList{"doc.asm"});

        // "&Speichern" still writes to the loaded file.
        TModalGuard silent;
        window().MM_Speichern->trigger();
        QCOMPARE(silent.Shown(), 0);
        // The saved form ends with a line break that Text() does not contain.
        QCOMPARE(files().Read("doc.asm"), text + "\n");
    }

    void OpeningAFileFromOutsideLoadsItAsOpenDoes() {
        // The length argument keeps the embedded zero byte, which a plain C-string constructor
        // would stop at.
        files().Write("in.asm", std::string("x\0y\n\xff", 5));
        {
            TModalGuard silent;
            window().OpenFile(files().Path("in.asm"));
            QCOMPARE(silent.Shown(), 0);
        }
        // Read back, the zero byte becomes a line break and the 0xFF byte is kept, with no box
        // shown on the way.
        QCOMPARE(Text(), std::string("x\ny\n\xff"));
        QVERIFY(!editor().Modified());
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("in.asm"), std::string("x\ny\n\xff\n"));
    }

    void DroppingAFileOpensItAfterThePromptOfOpen() {
        files().Write("dropped.asm", "dropped\n");
        Modify();
        TShownBox prompt;
        AnswerBox(QStringLiteral("&Nein"), &prompt);
        QVERIFY(DragAndDrop(*editor().viewport(), *FileData(files().File("dropped.asm"))));
        // This waits for the text because the load may happen after the drop event returns.
        QVERIFY(QTest::qWaitFor([this] { return Text() == "dropped"; }));
        QCOMPARE(prompt.text, kOpenQuestion);

        // "&Speichern" now writes to the dropped file.
        editor().AppendLine("more");
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("dropped.asm"), std::string("dropped\nmore\n"));
    }

    void ADropWhoseSaveIsCancelledKeepsTheText() {
        files().Write("dropped.asm", "dropped\n");
        Modify();
        const std::string text = Text();
        TShownBox prompt;
        bool saveDialog = false;
        // The nested handler is armed before "&Ja" is clicked, so it catches the file dialog that
        // this click opens. Rejecting that dialog cancels the save, which must also cancel the
        // drop.
        WhenModal([&](QWidget& box) {
            prompt.text = static_cast<QMessageBox&>(box).text();
            WhenModal([&saveDialog](QWidget& dialog) {
                saveDialog = qobject_cast<QFileDialog*>(&dialog) != nullptr;
                static_cast<QDialog&>(dialog).reject();
            });
            static_cast<QMessageBox&>(box).buttons().front()->click(); // "&Ja"
        });
        QVERIFY(DragAndDrop(*editor().viewport(), *FileData(files().File("dropped.asm"))));
        QVERIFY(QTest::qWaitFor([&] { return saveDialog; }));
        QCOMPARE(prompt.text, kOpenQuestion);
        QCOMPARE(Text(), text);
        QVERIFY(editor().Modified());
    }

    void DroppedTextIsNotTakenByTheWindow() {
        editor().AppendLine("kept");
        QMimeData text;
        text.setText(QStringLiteral("dropped text"));
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.invalid/a.asm"))});
        TModalGuard silent;
        // Plain text and a non-local URL are both refused at drag enter, so DragAndDrop returns
        // false.
        QVERIFY(!DragAndDrop(*editor().viewport(), text));
        QVERIFY(!DragAndDrop(*editor().viewport(), remote));
        // This short wait gives any delayed handling time to show a box before the count is
        // checked.
        QTest::qWait(20);
        QCOMPARE(silent.Shown(), 0);
        QCOMPARE(Text(), std::string("kept"));
    }

    void InfoShowsTheAboutBox() {
        TShownBox about;
        AnswerBox({}, &about);
        window().Info2->trigger();
        QCOMPARE(about.title, QStringLiteral("Über Quorvel"));
        for (const QString& part :
             {QStringLiteral("Quorvel %1").arg(QLatin1String(ProgramVersion())),
              QStringLiteral("Qt %1").arg(QLatin1String(qVersion())), QStringLiteral("LGPL")})
            QVERIFY2(about.text.contains(part), qPrintable(part));
        QCOMPARE(about.text, AboutText());
        // The version string must start with two dot-separated numbers, such as "1.2".
        QVERIFY(QString::fromLatin1(ProgramVersion()).contains(QRegularExpression("^\\d+\\.\\d+")));

        bool aboutQt = false;
        // "Über Qt" is closed from the handler, so triggering the action returns.
        WhenModal([&aboutQt](QWidget& modal) {
            aboutQt = modal.windowTitle() == QStringLiteral("Über Qt");
            modal.close();
        });
        window().UeberQt1->trigger();
        QVERIFY(aboutQt);
    }
};

QUORVEL_GUI_TEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
