// Editing commands, the two viewing modes with their status panels, the line
// numbers, the enabled states of the edit actions, and which binding a key
// reaches.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "editor/widget/qt_clipboard.h"
#include "editor/widget/source_edit.h"
#include "tests/support/fake_clipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>

#include <string>
#include <vector>

using namespace quorvel;
using namespace quorvel::test;

using quorvel::testing::TFakeClipboard;

class EditingTest : public TWindowTest {
    Q_OBJECT

private slots:
    void init() {
        // Cleared first, so no paste is enabled by what an earlier test left on the clipboard.
        QApplication::clipboard()->clear();
        TWindowTest::init();
        // Records the keys that reach the editor's key-down event; the
        // modifier keys pressed on their own do not count.
        const auto keyDown = editor().OnKeyDown;
        // Wraps the handler that was installed before and calls it afterwards, so recording does
        // not change what a key does.
        editor().OnKeyDown = [this, keyDown](std::uint16_t& key, TShiftState shift) {
            constexpr std::uint16_t shiftKey = 16, ctrlKey = 17, altKey = 18;
            if (key != 0 && key != shiftKey && key != ctrlKey && key != altKey)
                keyDowns_.push_back(key);
            keyDown(key, shift);
        };
        // Each test starts with no recorded keys.
        keyDowns_.clear();
    }
    void ModeCommandsSwitchReadOnlyMenuAndPanel() {
        // Two rounds show that the switch works both ways and more than once; switching leaves the
        // modified flag clear.
        for (int round = 0; round < 2; ++round) {
            window().ExpertenModus1->trigger();
            QVERIFY(!editor().ReadOnly());
            QCOMPARE(window().Ansicht1->defaultAction(), window().ExpertenModus1);
            QCOMPARE(Panel(2), QStringLiteral("Experten-Modus"));
            window().EasyModus1->trigger();
            QVERIFY(editor().ReadOnly());
            QCOMPARE(window().Ansicht1->defaultAction(), window().EasyModus1);
            QCOMPARE(Panel(2), QStringLiteral("Easy-Modus"));
        }
        QVERIFY(!editor().Modified());
    }

    void EasyModusBlocksTypingButNotCopyOrSelectionDelete() {
        editor().AppendLine("line");
        // The editor starts in Easy-Modus, so typing, Return and Backspace change nothing.
        QTest::keyClicks(&editor(), "xy");
        QTest::keyClick(&editor(), Qt::Key_Return);
        QTest::keyClick(&editor(), Qt::Key_Backspace);
        QCOMPARE(Text(), std::string("line"));
        QVERIFY(!editor().Modified());

        window().Allesmarkieren1->trigger();
        window().Kopieren1->trigger();
        QCOMPARE(QApplication::clipboard()->text().startsWith(QStringLiteral("line")), true);
        window().Ausschneiden1->trigger();
        // Cut copies but removes no text while the editor is read-only.
        QCOMPARE(Text(), std::string("line"));

        QTest::keyClick(&editor(), Qt::Key_Delete);
        // Delete does remove the selection while read-only; afterwards the editor has either no
        // lines or one empty line.
        QCOMPARE(editor().LineCount() == 0 || Text().empty(), true);
        window().Rckgngig1->trigger(); // undo waits for Experten-Modus
        QVERIFY(Text().empty());
        // The deletion is undone once Experten-Modus is on.
        window().ExpertenModus1->trigger();
        window().Rckgngig1->trigger();
        QCOMPARE(Text(), std::string("line"));
    }

    void InsertTogglesPanelAndEditorTogether() {
        // The editor starts in insert mode, and panel 1 shows which mode is active.
        QCOMPARE(Panel(1), QStringLiteral("Einfügen"));
        QTest::keyClick(&editor(), Qt::Key_Insert);
        QCOMPARE(Panel(1), QStringLiteral("Überschreiben"));
        QVERIFY(!editor().InsertMode());
        QTest::keyClick(&editor(), Qt::Key_Insert);
        QCOMPARE(Panel(1), QStringLiteral("Einfügen"));
        QVERIFY(editor().InsertMode());
        // The insert state carries over into Experten-Modus, and Insert still toggles it there.
        window().ExpertenModus1->trigger();
        QTest::keyClick(&editor(), Qt::Key_Insert);
        QCOMPARE(Panel(1), QStringLiteral("Überschreiben"));
        QVERIFY(!editor().InsertMode());
    }

    void ShiftAndCtrlInsertPasteAndCopyWithoutTogglingThePanel() {
        window().ExpertenModus1->trigger();
        editor().AppendLine("abc");
        window().Allesmarkieren1->trigger();
        // Ctrl+Insert copies the selection.
        QTest::keyClick(&editor(), Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("abc")));
        QApplication::clipboard()->setText(QStringLiteral("zz"));
        QTest::keyClick(&editor(), Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY(Text().find("zz") != std::string::npos);
        // Neither combination toggled insert mode.
        QCOMPARE(Panel(1), QStringLiteral("Einfügen"));
        QVERIFY(editor().InsertMode());
    }

    void ClipboardErrorsOfKeysShowTheErrorBox_data() {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("message");
        // The two messages differ in their final full stop, so each is compared exactly.
        QTest::newRow("Ctrl+Insert, clipboard unusable")
            << static_cast<int>(Qt::ControlModifier) << "Clipboard copy operation failed";
        QTest::newRow("Shift+Insert, broken block")
            << static_cast<int>(Qt::ShiftModifier) << "Clipboard paste operation failed.";
    }

    // A key's command that fails reaches the same box as a menu's, and the
    // editor goes on as before: the error never unwinds into the toolkit.
    void ClipboardErrorsOfKeysShowTheErrorBox() {
        QFETCH(int, modifier);
        QFETCH(QString, message);
        window().ExpertenModus1->trigger();
        editor().AppendLine("abc");
        window().Allesmarkieren1->trigger();
        // A fake clipboard set to fail, used only in the Ctrl+Insert row.
        TFakeClipboard unusable;
        unusable.broken = true;
        // The window is built anew for the next test; until then the editor
        // must not keep this one.
        const auto forget = qScopeGuard([this] { editor().Engine().SetClipboard(nullptr); });
        if (modifier == Qt::ControlModifier) {
            editor().Engine().SetClipboard(&unusable);
        } else {
            // Data in the editor's block format that holds no valid block makes the paste fail;
            // setMimeData passes ownership of the QMimeData to the clipboard.
            auto* const data = new QMimeData;
            data->setData(QLatin1String(TQtClipboard::kEditorBlockFormat), "not a block");
            QApplication::clipboard()->setMimeData(data);
        }
        TShownBox error;
        AnswerBox({}, &error);
        QTest::keyClick(&editor(), Qt::Key_Insert, static_cast<Qt::KeyboardModifier>(modifier));
        QCOMPARE(error.text, message);
        QCOMPARE(error.icon, static_cast<int>(QMessageBox::Critical));
        // The failed command kept the text, the flag and the selection.
        QCOMPARE(Text(), std::string("abc"));
        QVERIFY(!editor().Modified());
        QVERIFY(editor().SelAvail());

        QTest::keyClick(&editor(), Qt::Key_End);
        QTest::keyClicks(&editor(), "d");
        QCOMPARE(Text(), std::string("abcd"));
        // Undo removes only the typed d, so the failed command left no step to undo.
        window().Rckgngig1->trigger();
        QCOMPARE(Text(), std::string("abc"));
    }

    void EnabledStatesFollowSelectionModeClipboardAndUndo() {
        QVERIFY(!window().EditCut1->isEnabled());
        QVERIFY(!window().EditCopy1->isEnabled());
        QVERIFY(!window().EditPaste1->isEnabled());
        QVERIFY(!window().EditUndo1->isEnabled());
        QVERIFY(window().EditDelete1->isEnabled());
        QVERIFY(window().EditSelectAll1->isEnabled());
        // The entries of the Bearbeiten1 menu stay enabled even while the Edit actions above are
        // disabled.
        for (QAction* entry : window().Bearbeiten1->actions())
            QVERIFY(entry->isEnabled());

        editor().AppendLine("text");
        window().Allesmarkieren1->trigger();
        QVERIFY(window().EditCut1->isEnabled()); // also while read-only
        QVERIFY(window().EditCopy1->isEnabled());

        // Plain text pastes only where the editor can be typed into.
        QApplication::clipboard()->setText(QStringLiteral("plain"));
        QVERIFY(!window().EditPaste1->isEnabled());
        window().ExpertenModus1->trigger();
        QVERIFY(window().EditPaste1->isEnabled());

        // Typing replaces the selection, so afterwards there is nothing to cut.
        QTest::keyClicks(&editor(), "x");
        QVERIFY(window().EditUndo1->isEnabled());
        QVERIFY(!window().EditCut1->isEnabled());
        window().EasyModus1->trigger();
        // Easy-Modus disables undo and plain-text paste again.
        QVERIFY(!window().EditUndo1->isEnabled());
        QVERIFY(!window().EditPaste1->isEnabled());

        // The editor's own block pastes read-only too.
        window().Allesmarkieren1->trigger();
        window().EditCopy1->trigger();
        QVERIFY(window().EditPaste1->isEnabled());
        // With the clipboard empty, paste is disabled again.
        QApplication::clipboard()->clear();
        QVERIFY(!window().EditPaste1->isEnabled());
    }

    void MenuShortcutsComeBeforeTheEditor_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        // Delete and the tab keys are menu shortcuts too, so the editor's key-down handler does
        // not see them.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }

    void MenuShortcutsComeBeforeTheEditor() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        window().ExpertenModus1->trigger();
        editor().AppendLine("ab");
        {
            TModalGuard closesWhatTheEntryOpens;
            QTest::keyClick(&editor(), static_cast<Qt::Key>(key),
                            static_cast<Qt::KeyboardModifiers>(modifiers));
            // The offscreen platform does not activate the window again when
            // a dialog that the entry opened is closed; a desktop does.
            if (closesWhatTheEntryOpens.Shown() > 0)
                QApplication::setActiveWindow(&window());
        }
        // No key reached the editor's key-down handler, and the text, the focus and the flag are
        // as they were.
        QVERIFY(keyDowns_.empty());
        QCOMPARE(Text(), std::string("ab"));
        QCOMPARE(QApplication::focusWidget(), &editor());
        QVERIFY(!editor().Modified());
    }

    void OtherKeysReachTheKeyDownEvent() {
        window().ExpertenModus1->trigger();
        // Ctrl+Shift+C is the editor's column mode, not the menu's Ctrl+C.
        QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&editor(), Qt::Key_Insert);
        QTest::keyClick(&editor(), Qt::Key_Backspace, Qt::AltModifier); // undo disabled
        // All three reached the editor, in the order they were sent.
        QCOMPARE(keyDowns_, (std::vector<std::uint16_t>{'C', vk::Insert, vk::Back}));
    }

    void CtrlNStartsANewDocumentInsteadOfInsertingALine() {
        window().ExpertenModus1->trigger();
        QTest::keyClicks(&editor(), "ab");
        AnswerBox(QStringLiteral("&Nein"));
        // No keeps the typed text.
        QTest::keyClick(&editor(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Text(), std::string("ab"));
        AnswerBox(QStringLiteral("&Ja"));
        QTest::keyClick(&editor(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(editor().LineCount(), 0);
        QCOMPARE(keyDowns_.size(), std::size_t{2}); // the two typed letters only
    }

    void DeleteRemovesOnlyASelection() {
        window().ExpertenModus1->trigger();
        QTest::keyClicks(&editor(), "ab");
        QTest::keyClick(&editor(), Qt::Key_Home);
        // Without a selection, Delete removes nothing, not even the character at the caret.
        QTest::keyClick(&editor(), Qt::Key_Delete);
        QCOMPARE(Text(), std::string("ab"));
        window().Allesmarkieren1->trigger();
        QTest::keyClick(&editor(), Qt::Key_Delete);
        QVERIFY(Text().empty());
        // Alt+Backspace undoes the deletion.
        QTest::keyClick(&editor(), Qt::Key_Backspace, Qt::AltModifier);
        QCOMPARE(Text(), std::string("ab"));
    }

    void LineNumbersWidenTheGutterAsTheirDigitsNeed() {
        for (int i = 1; i <= 9; ++i)
            editor().AppendLine("    nop");
        // The caret goes to the end of the ninth line, so the Return below adds a tenth line.
        editor().Engine().MoveCaretTo({8, 7});
        // Without line numbers the gutter is 30 pixels wide and has nothing drawn in it.
        QCOMPARE(editor().GutterWidth(), 30);
        QCOMPARE(InkInGutterRow(0, 30), 0);

        window().Zeilennummern1->trigger();
        QVERIFY(window().Zeilennummern1->isChecked());
        const int oneDigit = editor().GutterWidth();
        QVERIFY(oneDigit > 30);
        // Text starts two pixels to the right of the gutter; with a gutter of 30 that gives 32
        // when numbers are off.
        QCOMPARE(editor().CellRect({0, 0}).left(), oneDigit + 2);
        QCOMPARE(editor().PositionAt(QPointF(oneDigit + 3, 1)), (TTextPos{0, 0}));
        // Ink is looked for only in as many leftmost columns as the numbers added to the gutter.
        QVERIFY(InkInGutterRow(0, oneDigit - 30) > 0);
        QVERIFY(InkInGutterRow(8, oneDigit - 30) > 0);
        QCOMPARE(InkInGutterRow(9, oneDigit - 30), 0); // below the last line

        // The tenth line takes a second digit, and undoing it gives it back.
        window().ExpertenModus1->trigger();
        QTest::keyClick(&editor(), Qt::Key_Return);
        const int twoDigits = editor().GutterWidth();
        QVERIFY(twoDigits > oneDigit);
        QVERIFY(twoDigits - oneDigit < oneDigit - 30);
        QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor().LineCount(), 9);
        // Undo takes the tenth line away and narrows the gutter back to one digit.
        QCOMPARE(editor().GutterWidth(), oneDigit);

        window().Zeilennummern1->trigger();
        QVERIFY(!window().Zeilennummern1->isChecked());
        QCOMPARE(editor().GutterWidth(), 30);
        QCOMPARE(editor().CellRect({0, 0}).left(), 32);
        QCOMPARE(InkInGutterRow(0, 30), 0);
    }

private:
    // The text of the status panel at index: 1 shows insert or overwrite, 2 the viewing mode.
    QString Panel(std::size_t index) { return window().StatusPanels[index]->text(); }

    /// The pixels of the gutter's first `width` pixels in the row of `line`
    /// that are not the gutter's colour.
    int InkInGutterRow(int line, int width) {
        const QImage shown = editor().viewport()->grab().toImage();
        const QRect row = editor().CellRect({line, 0});
        // The colour of the row's first pixel counts as the gutter; any pixel of another colour
        // counts as ink.
        const QRgb gutter = shown.pixel(0, row.top());
        int ink = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = 0; x < width; ++x)
                ink += shown.pixel(x, y) != gutter ? 1 : 0;
        return ink;
    }

    // Key codes recorded by the wrapper that init installs.
    std::vector<std::uint16_t> keyDowns_;
};

QUORVEL_GUI_TEST_MAIN(EditingTest)
#include "editing_test.moc"
