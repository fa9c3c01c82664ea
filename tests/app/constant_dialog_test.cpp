// The constant dialog and the definition line it has the main window append.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "dialogs/konstante.h"
#include "editor/widget/source_edit.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace quorvel;

class ConstantDialogTest : public test::TWindowTest {
    Q_OBJECT

public:
    ConstantDialogTest() : TWindowTest(test::TWindowStart::Hidden) {}

private slots:

    void ControlsHaveTheirCaptionsPlacesAndChoices() {
        Tneu_konstante& dialog = windows().ConstantDialog();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Konstante"));
        test::CompareWindowFrame(dialog, QRect(487, 157, 282, 195));
        QCOMPARE(dialog.font().pixelSize(), 11);
        QCOMPARE(dialog.GroupBox1->title(), QStringLiteral("Neue Konstante"));
        QCOMPARE(dialog.GroupBox1->geometry(), QRect(8, 8, 257, 121));
        QCOMPARE(dialog.E_konstantenname->geometry(), QRect(120, 20, 121, 21));
        QCOMPARE(dialog.E_konstantenwert->geometry(), QRect(120, 52, 121, 21));
        QCOMPARE(dialog.CB_konstantentyp->geometry(), QRect(120, 84, 57, 21));
        QCOMPARE(dialog.Button1->geometry(), QRect(8, 136, 75, 25));
        QCOMPARE(dialog.Button2->geometry(), QRect(88, 136, 75, 25));
        // Each row pairs a label with its expected caption, its position inside the group box and
        // the field it names as buddy.
        const struct {
            QLabel* label;
            QString caption;
            QPoint position;
            QWidget* buddy;
        } labels[] = {
            {dialog.Label2, "Name der Konstante:", {16, 24}, dialog.E_konstantenname},
            {dialog.Label3, "Wert der Konstante:", {20, 56}, dialog.E_konstantenwert},
            {dialog.Label1, "Typ:", {92, 88}, dialog.CB_konstantentyp},
        };
        for (const auto& [label, caption, position, buddy] : labels) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->pos(), position);
            QCOMPARE(label->buddy(), buddy);
            QCOMPARE(label->parentWidget(), dialog.GroupBox1);
        }
        QCOMPARE(dialog.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.Button2->text(), QStringLiteral("Abbrechen"));
        // The type box is editable, so a type outside its three items can be typed in.
        QVERIFY(dialog.CB_konstantentyp->isEditable());
        QCOMPARE(dialog.CB_konstantentyp->count(), 3);
        QCOMPARE(dialog.CB_konstantentyp->itemText(0), QStringLiteral("bin"));
        QCOMPARE(dialog.CB_konstantentyp->itemText(1), QStringLiteral("hex"));
        QCOMPARE(dialog.CB_konstantentyp->itemText(2), QStringLiteral("dez"));
        // No item is chosen at start, so the type field begins empty even though three choices are
        // listed.
        QCOMPARE(dialog.CB_konstantentyp->currentIndex(), -1);
        QCOMPARE(dialog.CB_konstantentyp->currentText(), QString());
        QVERIFY(dialog.E_konstantenname->text().isEmpty());
        QVERIFY(dialog.E_konstantenwert->text().isEmpty());
        // Every control, including the fields without text of their own, must give assistive tools
        // a non-empty name.
        for (QWidget* control :
             {static_cast<QWidget*>(dialog.E_konstantenname),
              static_cast<QWidget*>(dialog.E_konstantenwert),
              static_cast<QWidget*>(dialog.CB_konstantentyp), static_cast<QWidget*>(dialog.Button1),
              static_cast<QWidget*>(dialog.Button2), static_cast<QWidget*>(dialog.GroupBox1)}) {
            QVERIFY(
                !QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty());
        }
    }

    void TabOrderRunsNameValueTypeOkCancel() {
        Tneu_konstante& dialog = windows().ConstantDialog();
        QList<QWidget*> order;
        QWidget* widget = dialog.E_konstantenname;
        // Five steps cover the five tab stops. The inner loop skips widgets that Tab cannot land
        // on and widgets that hand their focus to another, so each recorded entry is one real
        // stop.
        for (int i = 0; i < 5; ++i) {
            order << widget;
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr);
        }
        QCOMPARE(order, (QList<QWidget*>{dialog.E_konstantenname, dialog.E_konstantenwert,
                                         dialog.CB_konstantentyp, dialog.Button1, dialog.Button2}));
    }

    void KonstanteShowsTheDialogWithoutBlocking() {
        Tassembler_editor& window = windows().MainWindow();
        window.show();
        // Triggering the menu action opens the dialog while the main window stays usable, since no
        // modal widget appears.
        window.Konstante1->trigger();
        QVERIFY(windows().ConstantDialog().isVisible());
        QVERIFY(!windows().ConstantDialog().isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Shown again, it stays the one dialog.
        window.Konstante1->trigger();
        QVERIFY(windows().ConstantDialog().isVisible());
    }

    // The first three rows show how the type picks the value's prefix: "hex" gives 0x, "bin" gives
    // 0b and "dez" gives none.
    void OkAppendsTheDefinitionLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("hex") << "TAKT"
                             << "8"
                             << "hex" << QByteArray(".equ TAKT = 0x8");
        QTest::newRow("bin") << "MASKE"
                             << "00001111"
                             << "bin" << QByteArray(".equ MASKE = 0b00001111");
        QTest::newRow("dez") << "N"
                             << "10"
                             << "dez" << QByteArray(".equ N = 10");
        // The type is matched exactly. "Hex" differs in case and "hex " carries a space, so both
        // fall back to no prefix, the same as an empty type.
        QTest::newRow("capital Hex") << "N"
                                     << "10"
                                     << "Hex" << QByteArray(".equ N = 10");
        QTest::newRow("no type") << "N"
                                 << "10"
                                 << "" << QByteArray(".equ N = 10");
        // Empty fields are not refused. They still yield a line with the keyword and the equals
        // sign.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << QByteArray(".equ  = ");
        // Name and value go in untrimmed, so their spaces double the separators.
        QTest::newRow("kept as typed") << " a "
                                       << " 1 "
                                       << "hex " << QByteArray(".equ  a  =  1 ");
        // The line is stored as code page 1252 bytes, not UTF-8, so the expected text is given
        // byte by byte.
        QTest::newRow("code page 1252") << "GRÖSSE"
                                        << "5€"
                                        << "" << QByteArray(".equ GR\xD6SSE = 5\x80");
    }

    void OkAppendsTheDefinitionLine() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(QByteArray, line);
        Tneu_konstante& dialog = windows().ConstantDialog();
        TSourceEdit& editor = *windows().MainWindow().SE_asmText;
        // One existing line lets the test check that OK appends after it rather than replacing it.
        editor.AppendLine("first");
        dialog.ShowNonModal();
        dialog.E_konstantenname->setText(name);
        dialog.E_konstantenwert->setText(value);
        // setEditText puts the text into the type field without choosing an item, so types such as
        // "Hex" reach the dialog exactly as written.
        dialog.CB_konstantentyp->setEditText(type);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        // Line numbers start at zero, so Line(1) is the appended definition below "first".
        QCOMPARE(editor.LineCount(), 2);
        // Line returns a std::string, so it is compared as raw bytes, which the code page row
        // needs.
        QCOMPARE(QByteArray::fromStdString(editor.Line(1)), line);
        QVERIFY(!dialog.isVisible());
    }

    void AppendsInEasyModusWithoutUndoOrModifiedFlag() {
        Tassembler_editor& window = windows().MainWindow();
        TSourceEdit& editor = *window.SE_asmText;
        // In the starting mode the editor is read-only, yet the append below still adds a line.
        QVERIFY(editor.ReadOnly());
        // Called directly on the main window, without the dialog, to isolate how the line is
        // added.
        window.ConstantTarget().AppendConstant("A", "1", "hex");
        QCOMPARE(editor.LineCount(), 1);
        QVERIFY(!editor.Modified());
        // The append leaves no undo step, so switching to the other mode and pressing undo
        // afterwards still keeps the line and the unmodified flag.
        QVERIFY(!editor.CanUndo());
        window.ExpertenModus1->trigger();
        QVERIFY(!editor.CanUndo());
        window.Rckgngig1->trigger();
        QCOMPARE(editor.LineCount(), 1);
        QVERIFY(!editor.Modified());
    }

    void FieldsKeepTheirTextsAndButtonsAreNotDefault() {
        Tneu_konstante& dialog = windows().ConstantDialog();
        TSourceEdit& editor = *windows().MainWindow().SE_asmText;
        dialog.ShowNonModal();
        QTest::keyClicks(dialog.E_konstantenname, "TAKT");
        QTest::keyClicks(dialog.E_konstantenwert, "8");
        // Typing goes into the combo's own line edit, where Return could otherwise add a new item.
        QTest::keyClicks(dialog.CB_konstantentyp->lineEdit(), "hex");
        // Enter and Escape press neither button.
        for (QWidget* field : {static_cast<QWidget*>(dialog.E_konstantenname),
                               static_cast<QWidget*>(dialog.CB_konstantentyp->lineEdit())}) {
            // Neither Return nor Escape in a field presses OK or Cancel. The dialog stays open,
            // nothing is appended, and the type list keeps its three items.
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Escape);
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(editor.LineCount(), 0);
        QCOMPARE(dialog.CB_konstantentyp->count(), 3);

        // Cancel hides the dialog without appending, and it keeps what was typed.
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(editor.LineCount(), 0);

        // Reopening shows the earlier texts, so the fields are never cleared by hiding.
        windows().MainWindow().Konstante1->trigger();
        QCOMPARE(dialog.E_konstantenname->text(), QStringLiteral("TAKT"));
        QCOMPARE(dialog.E_konstantenwert->text(), QStringLiteral("8"));
        QCOMPARE(dialog.CB_konstantentyp->currentText(), QStringLiteral("hex"));
        // OK also leaves the fields filled, so a second OK after reopening appends the same
        // definition again, giving two lines.
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        windows().MainWindow().Konstante1->trigger();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        QCOMPARE(editor.LineCount(), 2);
        QCOMPARE(editor.Line(1), std::string(".equ TAKT = 0x8"));
    }
};

// The moc include below is needed because the class declares Q_OBJECT inside this source file.
QUORVEL_GUI_TEST_MAIN(ConstantDialogTest)
#include "constant_dialog_test.moc"
