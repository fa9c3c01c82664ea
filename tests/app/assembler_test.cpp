// Assembling from the window with the real avra on small sources: the pane's
// rows and closing line, going to a message's line, walking the rows, the
// marks in the gutter, includes in the wrong case, a cancelled run, the save
// before the run, and the instruction help.
#include "gui_test_support.h"

#include "app/assembler_controller.h"
#include "app/document_session.h"
#include "app/edito_unit.h"
#include "app/message_pane.h"
#include "editor/widget/source_edit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <functional>
#include <memory>
#include <utility>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Milliseconds each run may take before a QTRY wait fails.
constexpr int kRunTimeout = 30000;

// Errors on lines 3 and 5, a warning on line 4.
constexpr const char* kFaulty = ".device ATmega8\n"
                                "start:\n"
                                "    ldi r1, 5\n"
                                "    ldi r16, 300\n"
                                "    rjmp nowhere\n"
                                "    rjmp start\n";

} // namespace

// QtTest runs each private slot as a test function; `window()`, `editor()` and `files()` come from
// `TWindowTest`.
class AssemblerTest : public TWindowTest {
    Q_OBJECT

private slots:
    // Checks the Assembler menu's place between Ansicht and Info, its three entries with F9, F8
    // and Shift+F8, the assemble button as the toolbar's last item, and the pane hidden before any
    // run.
    void MenuSitsBetweenAnsichtAndInfoWithItsKeys() {
        QStringList menus;
        for (QAction* menu : window().MainMenu1->actions())
            menus << menu->text();
        QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "Ansicht", "&Assembler", "&Info"}));
        QStringList entries;
        for (QAction* entry : window().Assembler1->actions())
            entries << entry->text() + " " + entry->shortcut().toString();
        QCOMPARE(entries, (QStringList{"&Assemblieren F9", "&Nächste Meldung F8",
                                       "&Vorige Meldung Shift+F8"}));
        const QList<QAction*> buttons = window().ToolBar1->actions();
        QCOMPARE(window().ToolBar1->widgetForAction(buttons.last()), window().AssembleButton);
        QVERIFY(!window().AssembleButton->icon().isNull());
        QVERIFY(!pane().isVisible());
    }

    // Expected counts: two one-word instructions plus the one-word `rjmp` make 3 words (6 bytes),
    // `.byte 4` makes 4 data bytes, and `.db 1, 2` makes 2 EEPROM bytes.
    void CleanFileEndsWithTheSegmentUsage() {
        RequireAvra();
        files().Write("ok.asm", ".include \"m8def.inc\"\n"
                                ".cseg\nstart:\n    ldi r16, 0xff\n    out DDRB, r16\n"
                                "loop:\n    rjmp loop\n"
                                ".eseg\n.db 1, 2\n.dseg\nbuf: .byte 4\n");
        Open("ok.asm");
        // Taken before the run, so the comparison below shows that an unmodified document is not
        // written again.
        const auto identity = files().Identity("ok.asm");
        AssembleAndWait();
        QVERIFY(pane().isVisible());
        QCOMPARE(pane().RowCount(), 0);
        QCOMPARE(pane().StatusText(), QStringLiteral("Fertig: 3 Wörter Code (6 Bytes), 4 Bytes "
                                                     "Daten, 2 Bytes EEPROM, 0 Warnungen."));
        // The device file's notes stay in the output, not in the rows.
        QVERIFY(pane().Output()->toPlainText().contains("PRAGMA"));
        QVERIFY(QFileInfo::exists(files().File("ok.hex")));
        QVERIFY(QFileInfo::exists(files().File("ok.eep.hex")));
        QCOMPARE(files().Identity("ok.asm"), identity); // unmodified: not saved again
        // A run without errors or warnings leaves no line marks.
        QVERIFY(editor().Engine().LineMarks().Empty());
    }

    void ErrorsAndWarningsAreListedAndMarked() {
        RequireAvra();
        files().Write("faulty.asm", kFaulty);
        Open("faulty.asm");
        AssembleAndWait();
        // Rows count source lines from 1: `ldi r1` and `rjmp nowhere` are errors, and 300 in `ldi
        // r16` is a warning; row 0's text names the register rule.
        QCOMPARE(Rows(), (QStringList{"Fehler|faulty.asm|3", "Warnung|faulty.asm|4",
                                      "Fehler|faulty.asm|5"}));
        QVERIFY(RowData(0, 3).contains("high register"));
        QCOMPARE(pane().StatusText(), QStringLiteral("2 Fehler, 1 Warnung."));

        const TLineMarks& marks = editor().Engine().LineMarks();
        QCOMPARE(marks.All().size(), std::size_t{3});
        QCOMPARE(marks.OnLine(2).front()->kind, TLineMarkKind::Error);
        QCOMPARE(marks.OnLine(3).front()->kind, TLineMarkKind::Warning);
        const QString tip = editor().ToolTipAt(GutterPoint(3));
        QVERIFY2(tip.startsWith("Warnung: Constant out of range"), qPrintable(tip));
        QVERIFY(editor().ToolTipAt(GutterPoint(1)).isEmpty());

        // Red beside the errors, orange beside the warning, nothing elsewhere.
        const QImage view = editor().viewport()->grab().toImage();
        // Scans the gutter's columns on the line's middle pixel row for either mark colour; when
        // neither appears it returns an invalid QColor, which the line-1 check expects.
        const auto markColour = [&view, this](int line) -> QColor {
            const int y = GutterPoint(line).y();
            for (int x = 0; x < TViewGeometry::kGutterWidth; ++x)
                for (const QColor colour : {QColor(220, 0, 0), QColor(255, 140, 0)})
                    if (view.pixelColor(x, y) == colour)
                        return colour;
            return {};
        };
        QCOMPARE(markColour(2), QColor(220, 0, 0));
        QCOMPARE(markColour(3), QColor(255, 140, 0));
        QCOMPARE(markColour(4), QColor(220, 0, 0));
        QCOMPARE(markColour(1), QColor());
    }

    void ActivatingARowGoesToItsLineAndF8Wraps() {
        RequireAvra();
        files().Write("faulty.asm", kFaulty);
        Open("faulty.asm");
        AssembleAndWait();

        pane().SelectRow(1);
        pane().Rows()->setFocus();
        QTest::keyClick(pane().Rows(), Qt::Key_Return);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{3, 0}));
        QVERIFY(editor().hasFocus());

        // F8 goes from row 1 to row 2, then wraps to row 0; Shift+F8 from row 0 wraps back to row
        // 2, and each step moves the caret to that row's line.
        QTest::keyClick(&editor(), Qt::Key_F8);
        QCOMPARE(pane().CurrentRow(), 2);
        QCOMPARE(editor().Engine().CaretPos().line, 4);
        QTest::keyClick(&editor(), Qt::Key_F8);
        QCOMPARE(pane().CurrentRow(), 0);
        QCOMPARE(editor().Engine().CaretPos().line, 2);
        QTest::keyClick(&editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(pane().CurrentRow(), 2);
        QCOMPARE(editor().Engine().CaretPos().line, 4);
        // The keys also work while the list has the focus.
        pane().Rows()->setFocus();
        QTest::keyClick(pane().Rows(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(pane().CurrentRow(), 1);
    }

    void MarksMoveWithTheirLinesAndRowsFollowThem() {
        RequireAvra();
        files().Write("faulty.asm", kFaulty);
        Open("faulty.asm");
        AssembleAndWait();
        window().ExpertenModus1->trigger();
        editor().Engine().MoveCaretTo({0, 0});
        QTest::keyClick(&editor(), Qt::Key_Return);
        QTest::keyClick(&editor(), Qt::Key_Return);
        QCOMPARE(MarkedLines(), (std::vector<std::int32_t>{4, 5, 6}));
        ActivateRow(0);
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{4, 0}));

        // Loading another file takes them away; loading the file again
        // brings them back where the messages put them.
        files().Write("other.asm", "nop\n");
        // "Nein" answers the save question for the edited text, and then the file dialog is given
        // other.asm.
        AnswerBoxThen(QStringLiteral("&Nein"),
                      [this] { AnswerFileDialog(files().File("other.asm")); });
        window().ffnen1->trigger();
        QCOMPARE(editor().Line(0), std::string("nop"));
        QVERIFY(editor().Engine().LineMarks().Empty());
        AnswerBox(QStringLiteral("&Nein")); // the flag stays set after loading
        Open("faulty.asm");
        QCOMPARE(MarkedLines(), (std::vector<std::int32_t>{2, 3, 4}));
    }

    // Each row gives the file actually written, the source, and the include line, whose case
    // differs from the real file's.
    void IncludesInTheWrongCaseAreFound_data() {
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("includeLine");
        QTest::newRow("beside the source") << "Defs.INC"
                                           << "main.asm"
                                           << "defs.inc";
        // The project keeps its sources in src/ and its definitions in
        // include/; the source names the folder and the file in another case.
        QTest::newRow("with a folder part") << "include/Defs.inc"
                                            << "src/main.asm"
                                            << "../INCLUDE/defs.INC";
    }

    void IncludesInTheWrongCaseAreFound() {
        QFETCH(QString, include);
        QFETCH(QString, source);
        QFETCH(QString, includeLine);
        RequireAvra();
        files().Write(include, ".equ VALUE = 5\n\n    ldi r2, VALUE\n");
        // The device include is also written in another case than usual.
        files().Write(source, ".include \"M8DEF.INC\"\n.include \"" + includeLine.toStdString() +
                                  "\"\n    ldi r16, VALUE\n");
        Open(source);
        AssembleAndWait();
        // The error inside the include names the real file, not a link to it.
        QCOMPARE(Rows(), (QStringList{"Fehler|" + QFileInfo(include).fileName() + "|3"}));
        // The file column's tooltip carries the path of the file as it lies on disk.
        QCOMPARE(RowData(0, 1, Qt::ToolTipRole), files().File(include));

        // F12 on the line opens the same file.
        editor().Engine().MoveCaretTo({1, 12});
        QTest::keyClick(&editor(), Qt::Key_F12);
        QVERIFY(window().Document->IsDocumentFile(files().Path(include)));
    }

    void MissingIncludeIsAnError() {
        RequireAvra();
        files().Write("main.asm", ".device ATmega8\n.include \"nothere.inc\"\nnop\n");
        Open("main.asm");
        AssembleAndWait();
        QCOMPARE(Rows(), (QStringList{"Fehler|main.asm|2"}));
        // The message names the file that could not be found.
        QVERIFY(RowData(0, 3).contains("nothere.inc"));
        QCOMPARE(pane().StatusText(), QStringLiteral("1 Fehler, 0 Warnungen."));
    }

    void MessageInAnIncludeOffersToOpenIt() {
        RequireAvra();
        files().Write("part.inc", "nop\n    ldi r3, 1\n");
        files().Write("main.asm", ".device ATmega8\n.include \"part.inc\"\n");
        Open("main.asm");
        window().ExpertenModus1->trigger();
        // Modified, and so saved before the run.
        QTest::keyClick(&editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&editor(), Qt::Key_Return);
        AssembleAndWait();
        QCOMPARE(Rows(), (QStringList{"Fehler|part.inc|2"}));

        // Declined: the document stays.
        TShownBox offer;
        // Answers the next message box with "Nein" and records its text in `offer`.
        AnswerBox(QStringLiteral("&Nein"), &offer);
        ActivateRow(0);
        QCOMPARE(
            offer.text,
            QStringLiteral("Die Meldung betrifft die Datei part.inc. Soll sie geöffnet werden?"));
        // Declining leaves main.asm open with its three lines, the last one empty.
        QCOMPARE(editor().LineCount(), 3);
        QCOMPARE(files().Read("main.asm"),
                 std::string(".device ATmega8\n.include \"part.inc\"\n\n"));

        // Accepted: first the question of "Öffnen" about the unsaved text.
        TShownBox saveQuestion;
        // "Ja" opens the include, and the nested answer declines saving the edited main.asm first.
        AnswerBoxThen(QStringLiteral("&Ja"),
                      [&saveQuestion] { AnswerBox(QStringLiteral("&Nein"), &saveQuestion); });
        ActivateRow(0);
        QCOMPARE(saveQuestion.text, QStringLiteral("Wollen Sie ihre Arbeit vorher speichern?"));
        QCOMPARE(editor().Line(0), std::string("nop"));
        QCOMPARE(editor().Engine().CaretPos(), (TTextPos{1, 0}));
        QCOMPARE(editor().Engine().LineMarks().All().size(), std::size_t{1});
        QCOMPARE(editor().Engine().LineMarks().All().front().line, 1);
    }

    void ACancelledSaveKeepsTheTextInsteadOfOpening() {
        RequireAvra();
        files().Write("part.inc", "    ldi r3, 1\n");
        files().Write("main.asm", ".device ATmega8\n.include \"part.inc\"\n");
        Open("main.asm");
        AssembleAndWait();
        QCOMPARE(Rows(), (QStringList{"Fehler|part.inc|1"}));
        // A new, unnamed document with typed text: saving it before opening the include needs the
        // file dialog.
        window().Neu1->trigger();
        window().ExpertenModus1->trigger();
        QTest::keyClicks(&editor(), "new text");

        // Open the include? Yes. Save first? Yes. The save dialog: cancelled.
        AnswerBoxThen(QStringLiteral("&Ja"),
                      [] { AnswerBoxThen(QStringLiteral("&Ja"), [] { AnswerFileDialog({}); }); });
        // The cancelled save dialog abandons the open, so the typed text stays as the only line.
        ActivateRow(0);
        QCOMPARE(editor().Line(0), std::string("new text"));
        QCOMPARE(editor().LineCount(), 1);
    }

    void FileNameWithBlanksAndUmlauts() {
        RequireAvra();
        // Blanks and umlauts must survive the call to avra and the matching of its messages back
        // to the file.
        const QString name = QStringLiteral("mein Prüf programm.asm");
        files().Write(name, ".device ATmega8\nnop\n    ldi r16, 300\n");
        Open(name);
        AssembleAndWait();
        QCOMPARE(Rows(), QStringList{"Warnung|" + name + "|3"});
        QVERIFY(QFileInfo::exists(files().File(QStringLiteral("mein Prüf programm.hex"))));
        QCOMPARE(editor().Engine().LineMarks().All().front().line, 2);
    }

    void MissingAssemblerSaysWhichPackage() {
        // Points the assembler at a path where no program exists.
        qputenv("QUORVEL_AVRA", files().File("no-such-avra").toLocal8Bit());
        editor().AppendLine("nop");
        TShownBox error;
        // Records the box's text in `error` when it appears.
        AnswerBox({}, &error);
        QTest::keyClick(&editor(), Qt::Key_F9);
        // The error box comes later, so the wait polls until its text has been recorded.
        QVERIFY(QTest::qWaitFor([&] { return !error.text.isEmpty(); }));
        QVERIFY2(error.text.contains("avra") && error.text.contains("Paket"),
                 qPrintable(error.text));
        QVERIFY(!pane().isVisible());
    }

    void NewDocumentIsSavedFirstOrNotAssembled() {
        // The script only echoes "run", which shows below that it was started.
        UseFakeAssembler("echo run");
        window().ExpertenModus1->trigger();
        QTest::keyClicks(&editor(), "nop");
        // With the save dialog cancelled, the unnamed document is not saved, and nothing runs.
        AnswerFileDialog({});
        QTest::keyClick(&editor(), Qt::Key_F9);
        QVERIFY(!assembler().Running());
        QVERIFY(!pane().isVisible());

        AnswerFileDialog(files().File("neu.asm"));
        QTest::keyClick(&editor(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(!assembler().Running(), kRunTimeout);
        // The document is saved with CRLF line ends.
        QCOMPARE(files().Read("neu.asm"), std::string("nop\r\n"));
        QVERIFY(pane().Output()->toPlainText().startsWith("run"));
    }

    void AFailedSaveStopsTheRun() {
        UseFakeAssembler("echo run");
        window().ExpertenModus1->trigger();
        QTest::keyClicks(&editor(), "nop");
        // The folder "gone" does not exist, so the save fails with an error box and no run starts.
        AnswerFileDialog(files().File("gone/doc.asm"));
        TShownBox error;
        AnswerBox({}, &error);
        QTest::keyClick(&editor(), Qt::Key_F9);
        QVERIFY(QTest::qWaitFor([&] { return !error.text.isEmpty(); }));
        QVERIFY(!assembler().Running());
        QVERIFY(!pane().isVisible());
        QCOMPARE(editor().Line(0), std::string("nop"));
    }

    void LongRunKeepsTheEditorUsableAndIsCancelled() {
        // `exec` makes `sleep` the script's own process, so stopping that process stops the sleep
        // too.
        UseFakeAssembler("echo started; exec sleep 60");
        files().Write("slow.asm", "nop\n");
        Open("slow.asm");
        window().ExpertenModus1->trigger();
        QTest::keyClick(&editor(), Qt::Key_F9);
        QVERIFY(assembler().Running());
        QCOMPARE(pane().StatusText(), QStringLiteral("Assembliere slow.asm ..."));
        QTRY_VERIFY_WITH_TIMEOUT(pane().Output()->toPlainText().contains("started"), kRunTimeout);

        // F9 during a run is ignored: "started" appears only once in the output.
        QTest::keyClick(&editor(), Qt::Key_F9); // a second run does not start
        QTest::keyClicks(&editor(), "ab");
        // Typing still works during the run: "ab" lands at the caret, before "nop".
        QCOMPARE(editor().Line(0), std::string("abnop"));
        QCOMPARE(pane().Output()->toPlainText().count("started"), 1);

        QVERIFY(pane().CancelButton()->isEnabled());
        QTest::mouseClick(pane().CancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!assembler().Running(), kRunTimeout);
        QCOMPARE(pane().StatusText(), QStringLiteral("Abgebrochen."));
        QVERIFY(!pane().CancelButton()->isEnabled());
    }

    void CancellingWhileTheIncludesAreLinkedRunsNoAssembler() {
        // The include links are made on a thread of their own; "Abbrechen"
        // pressed meanwhile ends the run before the assembler starts.
        UseFakeAssembler("touch \"$(dirname \"$0\")/assembler-ran\"");
        // TMPDIR points into the test folder, so any temporary files left by the include links
        // show up there; the guard restores the old value.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        QDir(files().File({})).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", QFile::encodeName(files().File("tmp")));
        const auto restoreTemp = qScopeGuard([&oldTemp] {
            if (oldTemp.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", oldTemp);
        });
        std::string source;
        // 2000 missing includes give the linking thread real work; the outcome does not depend on
        // its speed, as explained below.
        for (int i = 0; i < 2000; ++i)
            source += ".include \"MISSING" + std::to_string(i) + ".INC\"\n";
        files().Write("many.asm", source);
        Open("many.asm");

        // Neither starting nor cancelling lets the event loop run, which
        // would deliver the finished links: the cancel comes first, however
        // fast they are made.
        window().Assemblieren1->trigger();
        QVERIFY(assembler().Running());
        QVERIFY(pane().CancelButton()->isEnabled());
        pane().CancelButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!assembler().Running(), kRunTimeout);
        QCOMPARE(pane().StatusText(), QStringLiteral("Abgebrochen."));
        // No marker file means the assembler never ran; an empty temp folder means the links were
        // cleared away.
        QVERIFY(!QFileInfo::exists(files().File("assembler-ran")));
        QCOMPARE(QDir(files().File("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        // The next run goes through.
        QTest::keyClick(&editor(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(!assembler().Running(), kRunTimeout);
        // The same source runs through to the assembler after the cancelled run.
        QVERIFY(QFileInfo::exists(files().File("assembler-ran")));
        QCOMPARE(QDir(files().File("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void InstructionHelpIsForWholeNamesInAnInstructionsPlace() {
        editor().AppendLine("    ldi r16, 1 ; ldi");
        editor().AppendLine("Yr_Clr_1s: ld r16, X+");
        editor().AppendLine("sec_count: .byte 1");
        editor().AppendLine(".equ D_NOP = 1");
        // Columns count from 0: column 5 is inside "ldi", 9 inside "r16", 18 inside the comment's
        // "ldi", and 30 past the line's end.
        const struct {
            int line;
            int column;
            const char* help; // its start, or "" for none
        } cases[] = {
            {0, 5, "LDI Rd, K — Lade Konstante: Rd ← K\nFlags: keine"},
            {0, 9, ""},  // a register
            {0, 18, ""}, // a comment
            {0, 30, ""}, // past the line's end
            {1, 3, ""},  // "Clr" in a label's name
            {1, 11, "LD Rd, X+ — "},
            {2, 0, ""}, // "sec" in a label's name
            {3, 8, ""}, // "NOP" in a constant's name
        };
        for (const auto& c : cases) {
            const QString tip = editor().ToolTipAt(editor().CellRect({c.line, c.column}).center());
            // An empty `help` expects no tooltip; otherwise the tooltip must start with it.
            QVERIFY2(*c.help == '\0' ? tip.isEmpty() : tip.startsWith(QString::fromUtf8(c.help)),
                     qPrintable(QStringLiteral("%1:%2 %3").arg(c.line).arg(c.column).arg(tip)));
        }

        // The mouse resting on "ld": the tooltip of the form its operands fit.
        const QPoint onLd = editor().CellRect({1, 11}).center();
        // Sent directly, as Qt sends it when the pointer rests on "ld".
        QHelpEvent rest(QEvent::ToolTip, onLd, editor().viewport()->mapToGlobal(onLd));
        QCoreApplication::sendEvent(editor().viewport(), &rest);
        QTRY_VERIFY2(ShownHelp().startsWith(QStringLiteral("LD Rd, X+ — ")),
                     qPrintable(ShownHelp()));
        // Beside the form that fits, the help lists the other LD forms.
        QVERIFY(ShownHelp().contains(QStringLiteral("\nWeitere Formen: LD Rd, X · LD Rd, -X")));
        QToolTip::hideText();
        QTRY_VERIFY(ShownHelp().isEmpty());

        // Ctrl+F1 with the caret in a label's or a constant's name shows nothing.
        for (const TTextPos caret : {TTextPos{1, 4}, TTextPos{2, 1}, TTextPos{3, 8}}) {
            editor().Engine().MoveCaretTo(caret);
            QTest::keyClick(&editor(), Qt::Key_F1, Qt::ControlModifier);
            QVERIFY2(ShownHelp().isEmpty(), qPrintable(ShownHelp()));
        }
        // "Yr_Clr_1s: " takes columns 0-10 and "ld" takes 11-12, so column 13 is just behind it
        // and still finds the word.
        editor().Engine().MoveCaretTo({1, 13}); // just behind "ld"
        QTest::keyClick(&editor(), Qt::Key_F1, Qt::ControlModifier);
        QTRY_VERIFY2(ShownHelp().startsWith(QStringLiteral("LD Rd, X+ — ")),
                     qPrintable(ShownHelp()));
    }

    void CaretHelpStaysWhereThePointerRestsUntilAKeyOrTheCaretMoves() {
        editor().AppendLine("Yr_Clr_1s: ld r16, X+");
        // A point a little below the caret's cell, where the help opens.
        const QPoint underCaret = editor().CellRect({0, 11}).bottomLeft() + QPoint(2, 3);
        const auto askHelp = [&] {
            editor().Engine().MoveCaretTo({0, 11});
            QTest::mouseMove(editor().viewport(), underCaret);
            QTest::keyClick(&editor(), Qt::Key_F1, Qt::ControlModifier);
            QTRY_VERIFY(ShownHelp().startsWith(QStringLiteral("LD Rd, X+ — ")));
        };
        askHelp();
        // The help opens under the resting pointer: the pointer leaves the
        // editor for it, and where it rests the editor has no tooltip.
        QEvent leave(QEvent::Leave);
        // The pointer moves off the editor onto the help, as when the help opens under it.
        QCoreApplication::sendEvent(editor().viewport(), &leave);
        QHelpEvent rest(QEvent::ToolTip, underCaret, editor().viewport()->mapToGlobal(underCaret));
        QCoreApplication::sendEvent(editor().viewport(), &rest);
        // Waits 800 ms so a tooltip due from the rest event would have had time to replace the
        // help.
        QTest::qWait(800);
        QVERIFY(ShownHelp().startsWith(QStringLiteral("LD Rd, X+ — ")));

        // Each way in which the help shown at the caret must go away.
        const std::pair<const char*, std::function<void()>> ends[] = {
            {"Escape", [&] { QTest::keyClick(&editor(), Qt::Key_Escape); }},
            {"a key that moves nothing", [&] { QTest::keyClick(&editor(), Qt::Key_Shift); }},
            {"a key the menu takes", [&] { QTest::keyClick(&editor(), Qt::Key_F8); }},
            {"the caret moved by a jump",
             [&] {
                 editor().Engine().MoveCaretTo({0, 0});
             }},
        };
        for (const auto& [what, end] : ends) {
            askHelp();
            end();
            QVERIFY2(ShownHelp().isEmpty(), what);
        }
        // None of these ways changed the line's text.
        QCOMPARE(editor().Line(0), std::string("Yr_Clr_1s: ld r16, X+"));
    }

private:
    TAssemblerController& assembler() { return *window().Assembling; }
    TMessagePane& pane() { return assembler().Pane(); }

    static void RequireAvra() {
        // Skips the test instead of failing it when avra is not on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("avra")).isEmpty())
            QSKIP("avra is not installed (scripts/install-deps.sh installs it)");
    }

    /// Activates the row shown at `row` as a user does: chosen, then Enter.
    void ActivateRow(int row) {
        pane().SelectRow(row);
        pane().Rows()->setFocus();
        QTest::keyClick(pane().Rows(), Qt::Key_Return);
    }

    void AssembleAndWait() {
        QTest::keyClick(&editor(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(!assembler().Running(), kRunTimeout);
    }

    /// QUORVEL_AVRA names a script that runs `commands`.
    void UseFakeAssembler(const QString& commands) {
        const QString script = QStringLiteral("fake-avra.sh");
        // The script runs under /bin/sh, and only its owner may read, write and run it.
        files().Write(script, ("#!/bin/sh\n" + commands + "\n").toStdString());
        QFile::setPermissions(files().File(script),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("QUORVEL_AVRA", files().File(script).toLocal8Bit());
    }

    /// The text of the help window shown, or empty when none is shown.
    static QString ShownHelp() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            const auto* label = qobject_cast<const QLabel*>(top);
            // Qt shows tooltips as visible top-level QLabels whose window type is Qt::ToolTip.
            if (label == nullptr || !label->isVisible() || top->windowType() != Qt::ToolTip)
                continue;
            // Rich-text help is turned into plain text, so the checks compare its words, not its
            // markup.
            if (!Qt::mightBeRichText(label->text()))
                return label->text();
            QTextDocument rich;
            rich.setHtml(label->text());
            return rich.toPlainText();
        }
        return {};
    }

    /// Each row as "kind|file|line", in the order shown.
    QStringList Rows() {
        QStringList rows;
        const QAbstractItemModel& model = *pane().Rows()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString() + "|" +
                        model.index(row, 1).data().toString() + "|" +
                        model.index(row, 2).data().toString();
        return rows;
    }
    QString RowData(int row, int column, int role = Qt::DisplayRole) {
        return pane().Rows()->model()->index(row, column).data(role).toString();
    }

    // x = 10 lies inside the gutter, on the line's vertical middle.
    QPoint GutterPoint(int line) { return QPoint(10, editor().CellRect({line, 0}).center().y()); }

    std::vector<std::int32_t> MarkedLines() {
        std::vector<std::int32_t> lines;
        for (const TLineMark& mark : editor().Engine().LineMarks().All())
            lines.push_back(mark.line);
        return lines;
    }
};

QUORVEL_GUI_TEST_MAIN(AssemblerTest)
#include "assembler_test.moc"
