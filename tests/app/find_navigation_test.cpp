// "&Suchen" with its dialog, Shift+F3, "&Gehe zu Zeile...", "Gehe zu
// &Definition" with included files, and Alt+Left back, on the real window.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "app/source_navigation.h"
#include "dialogs/find_dialog.h"
#include "dialogs/goto_line_dialog.h"
#include "editor/widget/source_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// These are the button texts of the German question boxes, used to answer them.
const QString kYes = QStringLiteral("&Ja");
const QString kNo = QStringLiteral("&Nein");

// Collects the texts of the given labels so that membership can be checked.
QStringList Texts(const QList<QLabel*>& labels) {
    QStringList texts;
    for (const QLabel* label : labels)
        texts << label->text();
    return texts;
}

} // namespace

class FindNavigationTest : public TWindowTest {
    Q_OBJECT

private slots:
    void FindDialogIsNonModalWithGermanTexts() {
        Load({"ldi r16, 1", "ldi r17, 2"});
        editor().Engine().SetSelection({0, 4}, {0, 7});
        // With no dialog shown, F3 opens the search dialog. The selection from (0,4) to (0,7),
        // "r16", becomes the search text.
        QTest::keyClick(&editor(), Qt::Key_F3);
        TFindDialog& dialog = find();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Suchen"));
        QCOMPARE(dialog.E_suchen->text(), QStringLiteral("r16")); // the selection
        const QStringList labels = Texts(dialog.findChildren<QLabel*>());
        QVERIFY(labels.contains(QStringLiteral("Suchen nach:")));
        QVERIFY(labels.contains(QStringLiteral("Ersetzen durch:")));
        QCOMPARE(dialog.GrossKlein->text(), QStringLiteral("Groß-/Kleinschreibung beachten"));
        QCOMPARE(dialog.GanzeWoerter->text(), QStringLiteral("Nur ganze Wörter"));
        QCOMPARE(dialog.Vorwaerts->text(), QStringLiteral("Vorwärts"));
        QCOMPARE(dialog.Rueckwaerts->text(), QStringLiteral("Rückwärts"));
        QVERIFY(dialog.Vorwaerts->isChecked());
        QCOMPARE(dialog.Weitersuchen->text(), QStringLiteral("Weitersuchen"));
        QCOMPARE(dialog.Ersetzen->text(), QStringLiteral("Ersetzen"));
        QCOMPARE(dialog.AlleErsetzen->text(), QStringLiteral("Alle ersetzen"));
        QCOMPARE(dialog.Schliessen->text(), QStringLiteral("Schließen"));

        // Closed and opened again over a selection of two lines: the last text.
        dialog.Weitersuchen->click();
        dialog.Schliessen->click();
        QVERIFY(!dialog.isVisible());
        // A selection over two lines does not replace the search text, so the last text "r16"
        // stays.
        editor().Engine().SetSelection({0, 0}, {1, 3});
        window().Suchen1->trigger();
        QCOMPARE(dialog.E_suchen->text(), QStringLiteral("r16"));
    }

    void FindNextSelectsWrapsAndSaysWhatItFound() {
        Load({"ldi r16, 1", "LDI r17, 2", "ldix"});
        window().Suchen1->trigger();
        TFindDialog& dialog = find();
        dialog.E_suchen->setText(QStringLiteral("ldi"));
        dialog.GanzeWoerter->setChecked(true);
        dialog.Weitersuchen->click();
        QCOMPARE(Selection(), (std::pair{TTextPos{0, 0}, TTextPos{0, 3}}));
        QCOMPARE(dialog.Meldung->text(), QString());
        // F3 in the editor with the dialog shown finds the next match.
        QTest::keyClick(&editor(), Qt::Key_F3);
        QCOMPARE(Selection(), (std::pair{TTextPos{1, 0}, TTextPos{1, 3}}));
        // Searching past the last match wraps to the first match at (0,0) and says so in the
        // dialog.
        dialog.Weitersuchen->click();
        QCOMPARE(Selection(), (std::pair{TTextPos{0, 0}, TTextPos{0, 3}}));
        QCOMPARE(dialog.Meldung->text(), QStringLiteral("Suche am Anfang fortgesetzt."));

        dialog.GrossKlein->setChecked(true);
        dialog.E_suchen->setText(QStringLiteral("LDIX"));
        {
            TModalGuard guard; // said in the dialog, not in a box
            dialog.Weitersuchen->click();
            QCOMPARE(guard.Shown(), 0);
        }
        // The "not found" message leaves the previous selection in place.
        QCOMPARE(dialog.Meldung->text(), QStringLiteral("„LDIX“ wurde nicht gefunden."));
        QCOMPARE(Selection(), (std::pair{TTextPos{0, 0}, TTextPos{0, 3}}));

        // A search text with a line break is refused; nothing moves.
        dialog.E_suchen->setText(QStringLiteral("ldi\nr17"));
        dialog.Weitersuchen->click();
        // A search text containing a line break is refused with a message instead of being
        // searched.
        QVERIFY(dialog.Meldung->text().contains(QStringLiteral("Zeilenumbruch")));
        QCOMPARE(Selection(), (std::pair{TTextPos{0, 0}, TTextPos{0, 3}}));
    }

    void ShiftF3SearchesBackwardsWithoutTheDialog() {
        Load({"a x", "x b", "x c"});
        window().Suchen1->trigger();
        find().E_suchen->setText(QStringLiteral("x"));
        find().Weitersuchen->click();
        find().Schliessen->click();
        // What stands in the hidden dialog is no search until it is run.
        find().E_suchen->setText(QStringLiteral("c"));
        editor().setFocus();
        editor().Engine().MoveCaretTo({2, 3});
        // From (2,3) the backward search finds the "x" at (2,0) and places the caret at the start
        // of the match. Searching again reaches the "x" at (1,0).
        QTest::keyClick(&editor(), Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(!find().isVisible());
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{2, 0}));
        QTest::keyClick(&editor(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{1, 0}));

        // Without the dialog, "not found" comes in a box.
        window().Suchen1->trigger();
        find().E_suchen->setText(QStringLiteral("zz"));
        find().Weitersuchen->click();
        find().Schliessen->click();
        TShownBox shown;
        AnswerBox(QStringLiteral("OK"), &shown);
        // With the dialog hidden, the "not found" message comes in a box instead of the dialog's
        // label.
        QTest::keyClick(&editor(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(shown.text, QStringLiteral("„zz“ wurde nicht gefunden."));
        QVERIFY(!find().isVisible());
    }

    void ReplacingWorksOnlyInExpertenModusAndUndoesAtOnce() {
        Load({"r16 r16", "mov r16, r1"});
        window().Suchen1->trigger();
        TFindDialog& dialog = find();
        // Both replacing buttons stay disabled until "Experten-Modus" is on, and switching to
        // "Easy-Modus" disables them again.
        QVERIFY(!dialog.Ersetzen->isEnabled());
        QVERIFY(!dialog.AlleErsetzen->isEnabled());
        window().ExpertenModus1->trigger();
        QVERIFY(dialog.Ersetzen->isEnabled());
        QVERIFY(dialog.AlleErsetzen->isEnabled());

        dialog.E_suchen->setText(QStringLiteral("r16"));
        dialog.E_ersetzen->setText(QStringLiteral("r17"));
        dialog.Weitersuchen->click();
        dialog.Ersetzen->click(); // replaces the selected match, selects the next
        QCOMPARE(editor().Line(0), std::string("r17 r16"));
        QCOMPARE(Selection(), (std::pair{TTextPos{0, 4}, TTextPos{0, 7}}));

        dialog.AlleErsetzen->click();
        QCOMPARE(dialog.Meldung->text(), QStringLiteral("2 Stellen ersetzt."));
        QCOMPARE(editor().Line(0), std::string("r17 r17"));
        QCOMPARE(editor().Line(1), std::string("mov r17, r1"));
        window().Rckgngig1->trigger();
        QCOMPARE(editor().Line(0), std::string("r17 r16"));
        QCOMPARE(editor().Line(1), std::string("mov r16, r1"));

        window().EasyModus1->trigger();
        QVERIFY(!dialog.AlleErsetzen->isEnabled());
    }

    void CharactersOutsideTheCodePageAreRefused() {
        // Such a character used to become "?", which then was found and replaced.
        Load({"ldi r16, '?'", "?"});
        window().ExpertenModus1->trigger();
        window().Suchen1->trigger();
        TFindDialog& dialog = find();
        const QString arrow = QStringLiteral("→");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        // Each character outside code page 1252 is tried both as the search text and as the
        // replacement for "?", with every one of the three buttons. The emoji is a surrogate pair.
        for (const QString& outside : {arrow, emoji}) {
            for (const auto& [search, replacement] : {std::pair{outside, QStringLiteral("X")},
                                                      std::pair{QStringLiteral("?"), outside}}) {
                dialog.E_suchen->setText(search);
                dialog.E_ersetzen->setText(replacement);
                for (QPushButton* button :
                     {dialog.Weitersuchen, dialog.Ersetzen, dialog.AlleErsetzen}) {
                    // The caret is reset before each try, so a refused command must leave an empty
                    // selection at (0,0).
                    editor().Engine().MoveCaretTo({0, 0});
                    dialog.Meldung->clear();
                    if (button == dialog.Weitersuchen && search == QStringLiteral("?")) {
                        button->click(); // only the replacing commands need the replacement
                        // In "ldi r16, '?'" the "?" stands at column 10, so finding it selects
                        // (0,10) to (0,11).
                        QCOMPARE(Selection(), (std::pair{TTextPos{0, 10}, TTextPos{0, 11}}));
                        continue;
                    }
                    button->click();
                    QCOMPARE(dialog.Meldung->text(),
                             QStringLiteral("Das Zeichen „%1“ kommt im Zeichensatz der Datei "
                                            "(Codepage 1252) nicht vor und kann weder gesucht "
                                            "noch eingesetzt werden.")
                                 .arg(outside));
                    QCOMPARE(Selection(), (std::pair{TTextPos{0, 0}, TTextPos{0, 0}}));
                }
            }
        }
        // No refused command changed or marked the text.
        QCOMPARE(Text(), std::string("ldi r16, '?'\n?"));
        QVERIFY(!editor().Modified());
    }

    void LongTextsAreShortenedAndTheDialogKeepsItsWidth() {
        Load({"ldi r16, 1"});
        window().Suchen1->trigger();
        TFindDialog& dialog = find();
        QCoreApplication::processEvents();
        const int width = dialog.width();
        // The search text has 16001 characters. The message quotes only its first 39 characters
        // followed by "…".
        const QString text = QString(16000, QLatin1Char('a')) + QLatin1Char('b');
        const QString quoted = QStringLiteral("„") + QString(39, QLatin1Char('a')) +
                               QStringLiteral("…“ wurde nicht gefunden.");
        dialog.E_suchen->setText(text);
        dialog.Weitersuchen->click();
        QCoreApplication::processEvents();
        QCOMPARE(dialog.Meldung->text(), quoted);
        // The long message must not widen the dialog. The size hint stays within the width it had
        // before.
        QCOMPARE(dialog.width(), width);
        QVERIFY(dialog.minimumSizeHint().width() <= width);
        // Wrapped within the width, the message still has room to be read.
        QVERIFY(dialog.Meldung->height() >= dialog.Meldung->fontMetrics().height());

        // Without the dialog, the box says the same.
        dialog.Schliessen->click();
        TShownBox shown;
        AnswerBox(QStringLiteral("OK"), &shown);
        QTest::keyClick(&editor(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(shown.text, quoted);
    }

    void ALongReplaceAllShowsProgressAndAbbrechenLeavesTheText() {
        const int lines = 40000;
        // Builds 40000 lines, each holding one ";", so that "Alle ersetzen" runs long enough to
        // show progress.
        Load(std::vector<std::string>(lines, "x;"));
        window().ExpertenModus1->trigger();
        window().Suchen1->trigger();
        TFindDialog& dialog = find();
        dialog.E_suchen->setText(QStringLiteral(";"));
        dialog.E_ersetzen->setText(QStringLiteral(","));

        // The progress window handles events as soon as it shows.
        bool cancelled = false;
        // A zero timer only runs once events are processed. Here that happens inside "Alle
        // ersetzen", while the progress dialog is shown, so the lambda finds the dialog and clicks
        // "Abbrechen".
        QTimer::singleShot(0, &dialog, [&] {
            auto* const progress = dialog.findChild<QProgressDialog*>();
            QVERIFY(progress != nullptr && progress->isVisible());
            QCOMPARE(progress->labelText(), QStringLiteral("Alle ersetzen …"));
            for (QPushButton* button : progress->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Abbrechen")) {
                    button->click();
                    cancelled = true;
                }
        });
        dialog.AlleErsetzen->click();
        QVERIFY(cancelled);
        // A cancel leaves no partial replacement: the last line is unchanged, the text is not
        // marked modified, and the progress dialog is gone.
        QCOMPARE(dialog.Meldung->text(), QStringLiteral("Abgebrochen: nichts wurde ersetzt."));
        QCOMPARE(editor().Line(lines - 1), std::string("x;"));
        QVERIFY(!editor().Modified());
        QVERIFY(dialog.findChild<QProgressDialog*>() == nullptr);

        // Let run, it replaces everything, undone in one step.
        dialog.AlleErsetzen->click();
        // Run to the end, all 40000 semicolons are replaced. One undo restores both the first and
        // the last line.
        QCOMPARE(dialog.Meldung->text(), QStringLiteral("40000 Stellen ersetzt."));
        QCOMPARE(editor().Line(lines - 1), std::string("x,"));
        window().Rckgngig1->trigger();
        QCOMPARE(editor().Line(0), std::string("x;"));
        QCOMPARE(editor().Line(lines - 1), std::string("x;"));
    }

    void GoToLineAcceptsOnlyALineOfTheDocument() {
        std::vector<std::string> lines;
        for (int i = 1; i <= 200; ++i)
            lines.push_back("line " + std::to_string(i));
        Load(lines);
        editor().Engine().MoveCaretTo({2, 4});
        // The go-to-line dialog is modal, so it is checked and answered from this handler. The
        // handler runs when Ctrl+G opens the dialog.
        WhenModal([](QWidget& modal) {
            auto* const dialog = qobject_cast<TGotoLineDialog*>(&modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Gehe zu Zeile"));
            // The caret line (2,4) is shown counted from 1, as 3, and so is the last line, 200.
            QCOMPARE(dialog->L_aktuell->text(),
                     QStringLiteral("Aktuelle Zeile: 3, letzte Zeile: 200"));
            QCOMPARE(dialog->Label1->text(), QStringLiteral("Zeilennummer (1 bis 200):"));
            QCOMPARE(dialog->E_zeile->text(), QStringLiteral("3"));
            QCOMPARE(dialog->E_zeile->selectedText(), QStringLiteral("3"));
            // Each of these inputs keeps "OK" disabled, and clicking it does not close the dialog.
            // They cover an empty field, 0, a number past 200, a letter, a comma, a point and a
            // negative number.
            for (const char* refused : {"", "0", "201", "x", "1,5", "1.5", "-3"}) {
                dialog->E_zeile->setText(QString::fromLatin1(refused));
                QVERIFY2(!dialog->OK->isEnabled(), refused);
                dialog->OK->click();
                QVERIFY(dialog->isVisible());
            }
            dialog->E_zeile->setText(QStringLiteral("150"));
            QVERIFY(dialog->OK->isEnabled());
            dialog->OK->click();
        });
        QTest::keyClick(&editor(), Qt::Key_G, Qt::ControlModifier);
        TEditorEngine& engine = editor().Engine();
        QCOMPARE(engine.CaretPos(), (TTextPos{149, 0}));
        QCOMPARE(engine.TopLine(), 149 - engine.LinesInWindow() / 2);

        // Alt+Left goes back to where the caret was before the jump, (2,4).
        QTest::keyClick(&editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(engine.CaretPos(), (TTextPos{2, 4}));
    }

    void GoToDefinitionJumpsAndComesBack() {
        Load({"main:", "  rjmp Loop_1", ".equ other = 1", "loop_1:  nop", "  rjmp missing"});
        editor().Engine().MoveCaretTo({1, 9});
        QTest::keyClick(&editor(), Qt::Key_F12);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{3, 0}));
        QTest::keyClick(&editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{1, 9}));

        editor().Engine().MoveCaretTo({4, 8});
        TShownBox shown;
        AnswerBox(QStringLiteral("OK"), &shown);
        QTest::keyClick(&editor(), Qt::Key_F12);
        QCOMPARE(shown.text, QStringLiteral("Keine Definition von „missing“ gefunden."));
        // A name with no definition shows a box, and the caret stays where it was.
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{4, 8}));
    }

    void GoToDefinitionTakesTheValueInForceAtTheCaret() {
        Load({".set delay = 10", "  ldi r16, delay", ".set delay = delay * 2", "  ldi r17, delay",
              ".define debug", ".ifdef debug"});
        const struct {
            TTextPos caret;
            TTextPos definition;
        } cases[] = {
            {{3, 13}, {2, 5}},
            {{1, 12}, {0, 5}},
            {{2, 15}, {0, 5}}, // the value that the new one is made from
            {{5, 8}, {4, 8}},
        };
        for (const auto& c : cases) {
            editor().Engine().MoveCaretTo(c.caret);
            QTest::keyClick(&editor(), Qt::Key_F12);
            QCOMPARE(editor().Engine().CaretPos(), c.definition);
        }
    }

    void GoToDefinitionQuotesLongNamesShortened() {
        const std::string longName(100, 'n');
        const std::string tooLong(300, 't');
        // The 2^20 = 1048576 characters test a name far past the 256-character limit, which is
        // quoted shortened like the others.
        const std::string huge(1 << 20, 'h');
        const QString cut = QStringLiteral("…");
        const struct {
            std::string line;
            QString said;
        } cases[] = {
            {"  rjmp " + longName,
             QStringLiteral("Keine Definition von „%1%2“ gefunden.").arg(QString(39, 'n'), cut)},
            {tooLong + ":", QStringLiteral("„%1%2“ ist zu lang für einen Namen: gesucht wird nur "
                                           "nach Namen mit bis zu 256 Zeichen.")
                                .arg(QString(39, 't'), cut)},
            {"  rjmp " + huge, QStringLiteral("„%1%2“ ist zu lang für einen Namen: gesucht wird "
                                              "nur nach Namen mit bis zu 256 Zeichen.")
                                   .arg(QString(39, 'h'), cut)},
            {".include \"" + longName + "\"",
             QStringLiteral("Die Datei „%1%2“ wurde nicht gefunden.").arg(QString(39, 'n'), cut)},
        };
        for (const auto& c : cases) {
            editor().ClearLines();
            editor().AppendLine(c.line);
            // The caret goes two characters before the end of the line, which lies inside the name
            // in every case: before the closing quote of the include and before the colon of the
            // label.
            editor().Engine().MoveCaretTo({0, static_cast<std::int32_t>(c.line.size()) - 2});
            TShownBox shown;
            AnswerBox(QStringLiteral("OK"), &shown);
            QTest::keyClick(&editor(), Qt::Key_F12);
            QCOMPARE(shown.text, c.said);
        }
    }

    void IncludeLineOpensTheFileAfterTheOpenPrompt() {
        QDir(files().File({})).mkdir(QStringLiteral("avra"));
        // Lines end in "\r\n", while the editor's lines are compared without the "\r".
        files().Write(
            QStringLiteral("main.asm"),
            ".include \"Sub.INC\"\r\n.include \"m8def.inc\"\r\n.include \"nowhere.inc\"\r\n");
        files().Write(QStringLiteral("sub.inc"), "sub:\r\n");
        files().Write(QStringLiteral("avra/M8DEF.inc"), ".equ SPL = 0x3d\r\n");
        // Includes not found beside the document are looked for in this folder, where "m8def.inc"
        // exists only as "M8DEF.inc".
        window().Navigation1->deviceFolder = files().Path(QStringLiteral("avra"));
        AnswerFileDialog(files().File(QStringLiteral("main.asm")));
        window().ffnen1->trigger();
        QCOMPARE(editor().Line(0), std::string(".include \"Sub.INC\""));

        // Beside the document, its letters in any case, after the prompt of
        // "Öffnen". The flag stays set after loading, so each opening asks.
        window().ExpertenModus1->trigger();
        editor().Engine().MoveCaretTo({1, 30});
        // Typing sets the modified flag, so the next opening asks the "Öffnen" question.
        QTest::keyClicks(&editor(), "x");
        QVERIFY(editor().Modified());
        editor().Engine().MoveCaretTo({0, 12});
        TShownBox shown;
        AnswerBox(kNo, &shown);
        // "Sub.INC" loads "sub.inc" from beside the document after the answer "&Nein".
        QTest::keyClick(&editor(), Qt::Key_F12);
        QCOMPARE(shown.text, QStringLiteral("Wollen Sie ihre Arbeit vorher speichern?"));
        QCOMPARE(editor().Line(0), std::string("sub:"));

        // Alt+Left brings back the including file, the caret where it was.
        AnswerBox(kNo);
        QTest::keyClick(&editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(editor().Line(0), std::string(".include \"Sub.INC\""));
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{0, 12}));

        // Then the assembler's folder.
        editor().Engine().MoveCaretTo({1, 3});
        AnswerBox(kNo);
        QTest::keyClick(&editor(), Qt::Key_F12);
        QCOMPARE(editor().Line(0), std::string(".equ SPL = 0x3d"));
        AnswerBox(kNo);
        QTest::keyClick(&editor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{1, 3}));

        // A file found nowhere: a message, and the document stays.
        editor().Engine().MoveCaretTo({2, 0});
        TShownBox missing;
        AnswerBox(QStringLiteral("OK"), &missing);
        QTest::keyClick(&editor(), Qt::Key_F12);
        QCOMPARE(missing.text, QStringLiteral("Die Datei „nowhere.inc“ wurde nicht gefunden."));
        QCOMPARE(editor().Line(2), std::string(".include \"nowhere.inc\""));
    }

private:
    // The search dialog belongs to the window. This returns it whether it is shown or hidden.
    TFindDialog& find() { return *window().FindDialog1; }

    // Appends each given line to the editor.
    void Load(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            editor().AppendLine(line);
    }
    // The selection is returned as its begin and end position, the form the tests compare against.
    std::pair<TTextPos, TTextPos> Selection() {
        return {editor().Engine().BlockBegin(), editor().Engine().BlockEnd()};
    }
};

QUORVEL_GUI_TEST_MAIN(FindNavigationTest)
#include "find_navigation_test.moc"
