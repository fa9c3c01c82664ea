// The document commands: the prompts, the file dialogs, which file is
// written, the bytes of loading and saving, and closing the window.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "editor/widget/source_edit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Button texts, compared with the buttons the boxes show in PromptsAskInGerman and passed to
// AnswerBox to choose an answer.
const QString kYes = QStringLiteral("&Ja");
const QString kNo = QStringLiteral("&Nein");
const QString kNewQuestion = QStringLiteral("Wollen sie WIRKLICH neu anfangen?");
const QString kOpenQuestion = QStringLiteral("Wollen Sie ihre Arbeit vorher speichern?");
const QString kCloseQuestion = QStringLiteral("Wollen Sie ihre Arbeit vor dem Beenden speichern?");

} // namespace

class DocumentTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Each row pairs an action's object name with the question that command must show for a
    // modified document.
    void PromptsAskInGerman_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("Neu") << "Neu1" << kNewQuestion;
        QTest::newRow("Öffnen") << "ffnen1" << kOpenQuestion;
        QTest::newRow("Beenden") << "Beenden1" << kCloseQuestion;
    }

    void PromptsAskInGerman() {
        QFETCH(QString, command);
        QFETCH(QString, question);
        Modify();
        TShownBox shown;
        AnswerBox(kNo, &shown);
        // No to the open question goes on to the open dialog, so that dialog is answered as well,
        // with no file, to end the command.
        if (command == QLatin1String("ffnen1"))
            AnswerFileDialog({});
        window().findChild<QAction*>(command)->trigger();
        // A question box with exactly two buttons, yes first.
        QCOMPARE(shown.title, QStringLiteral("Bestätigung"));
        QCOMPARE(shown.text, question);
        QCOMPARE(shown.icon, static_cast<int>(QMessageBox::Question));
        QCOMPARE(shown.buttons, (QStringList{kYes, kNo}));
    }

    void NewAsksOnlyWhenModified() {
        editor().AppendLine("kept");
        {
            TModalGuard guard;
            window().Neu1->trigger();
            QCOMPARE(guard.Shown(), 0);
        }
        QCOMPARE(editor().LineCount(), 0);

        Modify();
        const std::string text = Text();
        AnswerBox(kNo);
        window().Neu1->trigger();
        QCOMPARE(Text(), text);
        // No keeps both the text and its undo history.
        QVERIFY(editor().CanUndo());

        AnswerBox({}); // closing the box counts as no
        // neu is a second action for New; closing its box keeps the text, as No does.
        window().neu->trigger();
        QCOMPARE(Text(), text);

        AnswerBox(kYes);
        window().Neu1->trigger();
        QCOMPARE(editor().LineCount(), 0);
        // New empties the undo history but leaves the modified flag set.
        QVERIFY(!editor().CanUndo());
        QVERIFY(editor().Modified()); // only undoing clears it
    }

    // A new document has no line-break style of its own, so every line, the empty one too, is
    // written with CR LF.
    void SavingANewDocumentWritesCrLf() {
        for (const char* line : {"a", "", "b"})
            editor().AppendLine(line);
        AnswerFileDialog(files().File("new.asm"));
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("new.asm"), std::string("a\r\n\r\nb\r\n"));
    }

    void SavingAnEmptyDocumentWritesNoBytes() {
        AnswerFileDialog(files().File("empty.asm"));
        window().speichern->trigger();
        QCOMPARE(files().Read("empty.asm"), std::string());
        // The file exists, though nothing was written into it.
        QVERIFY(QFileInfo::exists(files().File("empty.asm")));
    }

    void SaveDialogAddsTheDefaultSuffix_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Speichern") << "MM_Speichern";
        QTest::newRow("Speichern unter") << "Speichernunter1";
    }

    void SaveDialogAddsTheDefaultSuffix() {
        QFETCH(QString, command);
        editor().AppendLine("x");
        // The name given has no suffix; for both save commands the saved file is found under
        // prog.txt.
        AnswerFileDialog(files().File("prog"));
        window().findChild<QAction*>(command)->trigger();
        QCOMPARE(files().Read("prog.txt"), std::string("x\r\n"));
    }

    void LoadingKeepsTheLineBreakStyle_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("saved");
        // On saving, the last line gets the break found in the file: x\ny becomes x\ny\n.
        QTest::newRow("LF") << QByteArray("x\ny") << 2 << QByteArray("x\ny\n");
        QTest::newRow("CR") << QByteArray("x\r") << 1 << QByteArray("x\r");
        QTest::newRow("CR LF") << QByteArray("x\r\ny\r\n") << 2 << QByteArray("x\r\ny\r\n");
        // With no break in the file, saving falls back to CR LF.
        QTest::newRow("no break") << QByteArray("x") << 1 << QByteArray("x\r\n");
        // A NUL ends a line like a break and is written back as the file's LF.
        QTest::newRow("NUL") << QByteArray("x\0y\n", 4) << 2 << QByteArray("x\ny\n");
        QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
        // Bytes above 0x7F come back unchanged.
        QTest::newRow("high bytes")
            << QByteArray("\x80\x81\xff\n") << 1 << QByteArray("\x80\x81\xff\n");
    }

    void LoadingKeepsTheLineBreakStyle() {
        QFETCH(QByteArray, file);
        QFETCH(int, lines);
        QFETCH(QByteArray, saved);
        files().Write("in.asm", file.toStdString());
        AnswerFileDialog(files().File("in.asm"));
        window().ffnen1->trigger();
        QCOMPARE(editor().LineCount(), lines);
        // Loading leaves the modified flag clear.
        QVERIFY(!editor().Modified());
        // After loading, "&Speichern" writes back to the loaded file at once.
        TModalGuard guard;
        window().MM_Speichern->trigger();
        QCOMPARE(guard.Shown(), 0);
        QCOMPARE(QByteArray::fromStdString(files().Read("in.asm")), saved);
    }

    void FileDialogsOfferTheFilter() {
        const QStringList filters = {"Assembler (*.asm)", "Textdateien (*.txt)",
                                     "alle Dateien (*.*)"};
        // Another filter chosen last time: the first is selected again.
        window().SD_Speichern->selectNameFilter(filters.back());
        // The open dialog and the save dialog show the same three filters.
        for (QAction* command : {window().oeffnen, window().speichern}) {
            QStringList shownFilters;
            QString selectedFilter;
            WhenModal([&](QWidget& modal) {
                auto& dialog = static_cast<QFileDialog&>(modal);
                shownFilters = dialog.nameFilters();
                selectedFilter = dialog.selectedNameFilter();
                // Rejected, so nothing is loaded or saved.
                dialog.reject();
            });
            command->trigger();
            QCOMPARE(shownFilters, filters);
            QCOMPARE(selectedFilter, filters.front());
        }
    }

    void ClosedFileDialogsLeaveNothingBehindButKeepWhereTheyWere() {
        // Nothing of a file dialog exists while none is shown: no folder
        // listing, so nothing that watches folders.
        const auto builtDialogs = [] {
            int count = 0;
            for (const QWidget* widget : QApplication::allWidgets())
                count += qobject_cast<const QFileDialog*>(widget) != nullptr ? 1 : 0;
            return count;
        };
        QCOMPARE(builtDialogs(), 0);
        files().Write("first.asm", "first\n");
        // A size other than the default, to show that the size is kept from one dialog to the
        // next.
        const QSize resized(620, 430);
        WhenModal([&](QWidget& dialog) {
            dialog.resize(resized);
            AcceptFileDialog(dialog, files().File("first.asm"));
        });
        window().ffnen1->trigger();
        QCOMPARE(editor().Line(0), std::string("first"));
        // The accepted dialog no longer exists once the command ends.
        QCOMPARE(builtDialogs(), 0);

        // Shown again: the folder of the file chosen, and the size it was left with.
        QString folder;
        QSize size;
        WhenModal([&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            folder = dialog.directory().absolutePath();
            size = dialog.size();
            dialog.reject();
        });
        window().oeffnen->trigger();
        QCOMPARE(folder, QFileInfo(files().File("first.asm")).absolutePath());
        QCOMPARE(size, resized);
        QCOMPARE(builtDialogs(), 0);
        // The rejected open dialog left the loaded text as it was.
        QCOMPARE(editor().Line(0), std::string("first"));
    }

    void SecondSaveWritesSilentlyToTheSameFile() {
        editor().AppendLine("one");
        AnswerFileDialog(files().File("doc.asm"));
        window().MM_Speichern->trigger();
        editor().AppendLine("two");
        TModalGuard guard;
        window().speichern->trigger();
        QCOMPARE(guard.Shown(), 0);
        // The second save wrote to the first file without a dialog, and used the new document's CR
        // LF.
        QCOMPARE(files().Read("doc.asm"), std::string("one\r\ntwo\r\n"));
    }

    void SaveAfterNewAsksForANameAgain() {
        editor().AppendLine("first");
        AnswerFileDialog(files().File("first.asm"));
        window().MM_Speichern->trigger();
        window().Neu1->trigger();
        editor().AppendLine("second");
        // New dropped first.asm, so the save asks for a name again and first.asm keeps its bytes.
        AnswerFileDialog(files().File("second.asm"));
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("first.asm"), std::string("first\r\n"));
        QCOMPARE(files().Read("second.asm"), std::string("second\r\n"));
    }

    void SaveAfterLoadingWritesTheLoadedFileOnly() {
        editor().AppendLine("saved");
        AnswerFileDialog(files().File("saved.asm"));
        window().MM_Speichern->trigger();
        files().Write("loaded.asm", "loaded\n");
        AnswerFileDialog(files().File("loaded.asm"));
        window().ffnen1->trigger();
        editor().AppendLine("more");
        // No dialog is scripted: the save goes to the loaded file and uses that file's LF.
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("saved.asm"), std::string("saved\r\n"));
        QCOMPARE(files().Read("loaded.asm"), std::string("loaded\nmore\n"));
    }

    void OpenAsksToSaveFirstThenLoadsAnyway() {
        Modify();
        files().Write("next.asm", "next\n");
        // Yes: the save dialog, cancelled, and still the open dialog.
        AnswerBox(kYes);
        WhenModal([this](QWidget& saveDialog) {
            QCOMPARE(static_cast<QFileDialog&>(saveDialog).acceptMode(), QFileDialog::AcceptSave);
            saveDialog.close();
            // Closing the save dialog counts as a cancel; the open dialog that follows is scripted
            // from inside this callback.
            AnswerFileDialog(files().File("next.asm"));
        });
        window().ffnen1->trigger();
        QCOMPARE(editor().LineCount(), 1);
        QCOMPARE(editor().Line(0), std::string("next"));

        // Yes with a known file: saved there, then loaded.
        editor().AppendLine("appended");
        AnswerBox(kYes);
        AnswerFileDialog(files().File("next.asm"));
        window().ffnen1->trigger();
        // Saved to next.asm with its LF before next.asm is loaded again, now with the appended
        // line.
        QCOMPARE(files().Read("next.asm"), std::string("next\nappended\n"));
        QCOMPARE(editor().LineCount(), 2);
    }

    void OpenWithoutChangesGoesStraightToTheDialog() {
        bool openDialog = false;
        WhenModal([&openDialog](QWidget& modal) {
            // Records whether the first modal is a file dialog, which shows that no question box
            // came before it.
            openDialog = qobject_cast<QFileDialog*>(&modal) != nullptr;
            modal.close();
        });
        window().ffnen1->trigger();
        QVERIFY(openDialog);
    }

    void AFailedSaveShowsTheErrorAndKeepsTheText_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("loaded");
        // For the new document, the tool button ToolButton3 is clicked with the mouse; an empty
        // button name picks the Speichernunter1 menu entry for the loaded one.
        QTest::newRow("Speichern, a new document") << "ToolButton3" << false;
        QTest::newRow("Speichern unter, a loaded document") << "" << true;
    }

    void AFailedSaveShowsTheErrorAndKeepsTheText() {
        QFETCH(QString, button);
        QFETCH(bool, loaded);
        if (loaded) {
            files().Write("doc.asm", "doc\n");
            window().OpenFile(files().Path("doc.asm"));
        }
        Modify();
        const std::string text = Text();
        const QString unreachable = files().File("gone/doc.asm");
        TShownBox error;
        // When the save dialog comes up, the error box that follows is scripted to be recorded and
        // closed, then the dialog is accepted with a path in a missing folder.
        WhenModal([&](QWidget& dialog) {
            AnswerBox({}, &error);
            AcceptFileDialog(dialog, unreachable);
        });
        if (button.isEmpty())
            window().Speichernunter1->trigger();
        else
            QTest::mouseClick(window().findChild<QToolButton*>(button), Qt::LeftButton);
        // Waits until the error box has been recorded before its text and icon are compared.
        QVERIFY(QTest::qWaitFor([&] { return !error.text.isEmpty(); }));
        QCOMPARE(error.text,
                 QStringLiteral("Datei %1 kann nicht erstellt werden").arg(unreachable));
        QCOMPARE(error.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(Text(), text);
        QVERIFY(editor().Modified());
        if (!loaded)
            return;
        // "&Speichern" still writes the loaded file.
        TModalGuard silent;
        window().MM_Speichern->trigger();
        QCOMPARE(silent.Shown(), 0);
        // The loaded file has LF breaks, so the text is written with a trailing LF.
        QCOMPARE(files().Read("doc.asm"), text + "\n");
    }

    void SavingReplacesTheFileInsteadOfTruncatingIt() {
        files().Write("doc.asm", "old\n");
        AnswerFileDialog(files().File("doc.asm"));
        window().ffnen1->trigger();
        const auto before = files().Identity("doc.asm");
        editor().AppendLine("new");
        window().MM_Speichern->trigger();
        QCOMPARE(files().Read("doc.asm"), std::string("old\nnew\n"));
        // A new file is put in place rather than the old one rewritten, so the identity differs.
        QVERIFY(files().Identity("doc.asm") != before);
        // No temporary or backup file is left in the folder.
        QCOMPARE(QDir(files().File({})).entryList(QDir::Files), QStringList{"doc.asm"});
    }

    void ClosingWithoutChangesClosesAtOnce() {
        TModalGuard guard;
        // close returns true when the window closed, here without any box.
        QVERIFY(window().close());
        QCOMPARE(guard.Shown(), 0);
        QVERIFY(!window().isVisible());
    }

    void ClosingAndAnsweringNoClosesWithoutSaving() {
        Modify();
        AnswerBox(kNo);
        window().Beenden1->trigger();
        QVERIFY(!window().isVisible());
    }

    void ClosingTheBoxOfTheCloseQuestionCountsAsNo() {
        Modify();
        AnswerBox({});
        // Closing the box closes the window without saving, as No does.
        QVERIFY(window().close());
    }

    void ClosingWithYesSavesThenCloses() {
        Modify();
        AnswerBox(kYes);
        AnswerFileDialog(files().File("closed.asm"));
        QVERIFY(window().close());
        // The file holds the bytes the editor reports for saving.
        QCOMPARE(QByteArray::fromStdString(files().Read("closed.asm")),
                 QByteArray::fromStdString(editor().SavedBytes()));
    }

    void ClosingWithYesAndACancelledSaveStaysOpen() {
        Modify();
        const std::string text = Text();
        AnswerBox(kYes);
        AnswerFileDialog({});
        // Yes with a cancelled save dialog keeps the window open and the text as it was.
        QVERIFY(!window().close());
        QVERIFY(window().isVisible());
        QCOMPARE(Text(), text);
    }

    void ClosingWithYesAndAFailedSaveStaysOpen() {
        Modify();
        AnswerBox(kYes);
        WhenModal([this](QWidget& saveDialog) {
            // error_ is a member, so the callback only needs to capture this.
            AnswerBox({}, &error_);
            AcceptFileDialog(saveDialog, files().File("gone/closed.asm"));
        });
        // The result of close is not checked; the window's visibility is.
        window().close();
        QVERIFY(QTest::qWaitFor([this] { return !error_.text.isEmpty(); }));
        QVERIFY(error_.text.endsWith(QStringLiteral("kann nicht erstellt werden")));
        QVERIFY(window().isVisible());
    }

    void UndoingEveryChangeLetsTheWindowCloseWithoutAsking() {
        Modify();
        // Undoing back to the start clears the modified flag, unlike New.
        while (editor().CanUndo())
            window().Rckgngig1->trigger();
        QVERIFY(!editor().Modified());
        TModalGuard guard;
        QVERIFY(window().close());
        QCOMPARE(guard.Shown(), 0);
    }

private:
    // Filled by the error box in ClosingWithYesAndAFailedSaveStaysOpen.
    TShownBox error_;
};

QUORVEL_GUI_TEST_MAIN(DocumentTest)
#include "document_test.moc"
