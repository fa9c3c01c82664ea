// The window as it stands after start-up: its objects, their settings and the
// state the editor, status bar and menus start in.
#include "gui_test_support.h"

#include "app/edito_unit.h"
#include "dialogs/konstante.h"
#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace quorvel;

namespace {

// Lists a menu's entry texts in order, with "-" for each separator, so that a whole menu can be
// compared against one list.
QStringList EntryTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* entry : menu.actions())
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return texts;
}

// Two icons count as the same when their 16x16 renderings are equal images.
bool SameImage(const QIcon& a, const QIcon& b) {
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

} // namespace

class StartupTest : public test::TWindowTest {
    Q_OBJECT

public:
    // TWindowStart::Hidden keeps the main window off screen at start, as the first test checks.
    // Tests that need the window visible show it themselves.
    StartupTest() : TWindowTest(test::TWindowStart::Hidden) {}

private slots:

    void WindowStartsHiddenWithItsFrameAndAnEmptyReadOnlyEditor() {
        Tassembler_editor& window = windows().MainWindow();
        // The global assembler_editor, and below it neu_konstante, must be the very objects held
        // by windows().
        QCOMPARE(assembler_editor, &window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvel"));
        test::CompareWindowFrame(window, QRect(269, 208, 696, 480));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(160, 160, 164));
        QCOMPARE(window.font().pixelSize(), 11);
        QCOMPARE(window.centralWidget(), window.SE_asmText);
        QCOMPARE(window.SE_asmText->LineCount(), 0);
        QVERIFY(window.SE_asmText->ReadOnly());
        QVERIFY(window.SE_asmText->InsertMode());
        QVERIFY(!window.SE_asmText->Modified());
        // The editor's highlighter must be the window's own RuleHighlighter1, compared through its
        // TCustomHighlighter base pointer.
        QCOMPARE(window.SE_asmText->Highlighter(),
                 static_cast<TCustomHighlighter*>(window.RuleHighlighter1.get()));
        QVERIFY(!window.isVisible());
        QVERIFY(!windows().ConstantDialog().isVisible());
        QCOMPARE(neu_konstante, &windows().ConstantDialog());
    }

    void StatusBarHasThreePanels() {
        Tassembler_editor& window = windows().MainWindow();
        // The window is shown first so that the status bar and its panels have their laid-out
        // sizes.
        window.show();
        QCOMPARE(window.StatusBar1->height(), 19);
        // The first panel starts empty, the second shows Einfügen and the third shows Easy-Modus.
        // Only the third may be wider than 50 pixels.
        QCOMPARE(window.StatusPanels[0]->text(), QString());
        QCOMPARE(window.StatusPanels[1]->text(), QStringLiteral("Einfügen"));
        QCOMPARE(window.StatusPanels[2]->text(), QStringLiteral("Easy-Modus"));
        QCOMPARE(window.StatusPanels[0]->width(), 50);
        QCOMPARE(window.StatusPanels[1]->width(), 50);
        QVERIFY(window.StatusPanels[2]->width() >= 50);
    }

    void MainMenuHasEveryEntry() {
        Tassembler_editor& window = windows().MainWindow();
        QStringList menus;
        for (const QAction* menu : window.MainMenu1->actions())
            menus << menu->text();
        // The top menu titles are checked first, then each menu's entries, with separators as "-".
        QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "Ansicht", "&Assembler", "&Info"}));
        QCOMPARE(EntryTexts(*window.Datei1),
                 (QStringList{"&Neu", "Ö&ffnen", "&Speichern", "Speichern &unter", "-", "&Drucken",
                              "-", "&Beenden"}));
        QCOMPARE(EntryTexts(*window.Bearbeiten1),
                 (QStringList{"&Rückgängig", "-", "&Ausschneiden", "&Kopieren", "&Einfügen", "-",
                              "&Suchen", "Alles &markieren", "&Gehe zu Zeile...",
                              "Gehe zu &Definition", "&Zurück", "Rückwärts &weitersuchen", "-"}));
        QCOMPARE(EntryTexts(*window.Ansicht1),
                 (QStringList{"Experten-Modus", "Easy-Modus", "-", "Zeilennummern"}));
        // Line numbers start switched off, with the editor's gutter 30 pixels wide.
        QVERIFY(window.Zeilennummern1->isCheckable() && !window.Zeilennummern1->isChecked());
        QCOMPARE(window.SE_asmText->GutterWidth(), 30);
        QCOMPARE(EntryTexts(*window.Info1), (QStringList{"&Info", "Über &Qt"}));
        QCOMPARE(EntryTexts(*window.PopupMenu1), QStringList{"Konstante"});
        QCOMPARE(window.Ansicht1->defaultAction(), window.EasyModus1);

        // Each pair names an entry and its expected shortcut; an empty sequence means the entry
        // must have none. Every listed entry must also be enabled.
        const struct {
            QAction* entry;
            QKeySequence shortcut;
        } shortcuts[] = {
            {window.Neu1, QKeySequence(Qt::CTRL | Qt::Key_N)},
            {window.ffnen1, {}},
            {window.MM_Speichern, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {window.Speichernunter1, {}},
            {window.Drucken1, QKeySequence(Qt::CTRL | Qt::Key_D)},
            {window.Beenden1, {}},
            {window.Rckgngig1, QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {window.Ausschneiden1, QKeySequence(Qt::CTRL | Qt::Key_X)},
            {window.Kopieren1, QKeySequence(Qt::CTRL | Qt::Key_C)},
            {window.Einfgen1, QKeySequence(Qt::CTRL | Qt::Key_V)},
            {window.Suchen1, QKeySequence(Qt::Key_F3)},
            {window.Allesmarkieren1, QKeySequence(Qt::CTRL | Qt::Key_A)},
            {window.GeheZuZeile1, QKeySequence(Qt::CTRL | Qt::Key_G)},
            {window.GeheZuDefinition1, QKeySequence(Qt::Key_F12)},
            {window.Zurueck1, QKeySequence(Qt::ALT | Qt::Key_Left)},
            {window.RueckwaertsSuchen1, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
            {window.ExpertenModus1, {}},
            {window.EasyModus1, {}},
            {window.Info2, {}},
            {window.UeberQt1, {}},
        };
        for (const auto& [entry, shortcut] : shortcuts) {
            QCOMPARE(entry->shortcut(), shortcut);
            QVERIFY(entry->isEnabled());
        }
        // The edit entries use images 4, 1, 0 and 3 of ImageList1, the same indices the edit
        // actions use in ActionsCarryTheirSettings.
        QVERIFY(SameImage(window.Rckgngig1->icon(), window.ImageList1[4]));
        QVERIFY(SameImage(window.Ausschneiden1->icon(), window.ImageList1[1]));
        QVERIFY(SameImage(window.Kopieren1->icon(), window.ImageList1[0]));
        QVERIFY(SameImage(window.Einfgen1->icon(), window.ImageList1[3]));
        QVERIFY(window.Neu1->icon().isNull());
    }

    void ActionsCarryTheirSettings() {
        Tassembler_editor& window = windows().MainWindow();
        const QString edit = QStringLiteral("Bearbeiten");
        const struct {
            QString name, category, caption, hint;
            int icon;
            QKeySequence shortcut;
        } expected[] = {
            {"EditCopy1", edit, "&Kopieren", "Kopieren", 0, QKeySequence(Qt::CTRL | Qt::Key_C)},
            {"EditCut1", edit, "&Ausschneiden", "Ausschneiden", 1,
             QKeySequence(Qt::CTRL | Qt::Key_X)},
            {"EditDelete1", edit, "&Löschen", {}, 2, QKeySequence(Qt::Key_Delete)},
            {"EditPaste1", edit, "&Einfügen", "Einfügen", 3, QKeySequence(Qt::CTRL | Qt::Key_V)},
            {"EditSelectAll1", edit, "Alles &markieren", {}, -1, {}},
            {"EditUndo1", edit, "&Rückgängig", {}, 4, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
            {"neu", {}, "Neu", {}, 6, {}},
            {"oeffnen", {}, "oeffnen", {}, 7, {}},
            {"speichern", {}, "speichern", {}, 8, {}},
        };
        // ActionList1 must hold exactly these nine actions, in this order.
        QCOMPARE(window.ActionList1.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const QAction& action = *window.ActionList1[i];
            QCOMPARE(action.objectName(), expected[i].name);
            // The category is read as a dynamic property of the action.
            QCOMPARE(action.property("category").toString(), expected[i].category);
            QCOMPARE(action.text(), expected[i].caption);
            // An empty hint leaves the tooltip unchecked.
            if (!expected[i].hint.isEmpty())
                QCOMPARE(action.toolTip(), expected[i].hint);
            QCOMPARE(action.shortcut(), expected[i].shortcut);
            // An icon index of -1 means the action has no icon. Any other value is an index into
            // ImageList1.
            if (expected[i].icon < 0)
                QVERIFY(action.icon().isNull());
            else
                QVERIFY(SameImage(action.icon(), window.ImageList1[expected[i].icon]));
        }
    }

    void ToolBarButtonsInOrder() {
        Tassembler_editor& window = windows().MainWindow();
        // The window is shown so that the tool bar and its buttons are laid out.
        window.show();
        QCOMPARE(window.ToolBar1->height(), 25);
        QCOMPARE(window.ToolBar1->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QStringList order;
        // widgetForAction gives the widget each tool bar entry is shown as. The list therefore
        // holds the buttons' object names in order, separators included.
        for (QAction* action : window.ToolBar1->actions())
            order << window.ToolBar1->widgetForAction(action)->objectName();
        QCOMPARE(order, (QStringList{"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4",
                                     "ToolButton5", "ToolButton6", "ToolButton11", "ToolButton7",
                                     "ToolButton8", "ToolButton9", "ToolButton10", "easy_menue",
                                     "AssembleButton"}));
        QCOMPARE(window.ToolButton1->defaultAction(), window.neu);
        QCOMPARE(window.ToolButton2->defaultAction(), window.oeffnen);
        QCOMPARE(window.ToolButton3->defaultAction(), window.speichern);
        QCOMPARE(window.ToolButton5->defaultAction(), window.EditCut1);
        QCOMPARE(window.ToolButton6->defaultAction(), window.EditCopy1);
        QCOMPARE(window.ToolButton11->defaultAction(), window.EditPaste1);
        QCOMPARE(window.ToolButton7->defaultAction(), window.EditDelete1);
        QCOMPARE(window.ToolButton9->defaultAction(), window.EditUndo1);
        // ToolButton4, ToolButton8 and ToolButton10 act as separators, each 8 pixels wide.
        for (const char* separator : {"ToolButton4", "ToolButton8", "ToolButton10"})
            QCOMPARE(window.ToolBar1->findChild<QWidget*>(separator)->width(), 8);
        // easy_menue opens PopupMenu1 as soon as it is pressed, with image 9 as its icon.
        QCOMPARE(window.easy_menue->menu(), window.PopupMenu1);
        QCOMPARE(window.easy_menue->popupMode(), QToolButton::InstantPopup);
        QVERIFY(SameImage(window.easy_menue->icon(), window.ImageList1[9]));
    }

    // Closing the main window must end the event loop with code 0 while the non-modal constant
    // dialog is still open.
    void ClosingTheWindowEndsTheProgramWhileTheDialogIsShown() {
        Tassembler_editor& window = windows().MainWindow();
        window.show();
        windows().ConstantDialog().ShowNonModal();
        // Quitting on the last closed window is switched on only for this run and switched off
        // again after exec returns.
        QApplication::setQuitOnLastWindowClosed(true);
        // The close is posted with a zero timer so that it runs inside the event loop that exec
        // starts below.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        // Still running after a while: the shown dialog kept the program alive.
        QTimer::singleShot(3000, qApp, [] { QApplication::exit(1); });
        const int exitCode = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(exitCode, 0);
    }

    void ImageListHoldsTenDistinctIcons() {
        const std::vector<QIcon>& images = windows().MainWindow().ImageList1;
        // Each of the ten icons must render at 16x16 and differ from every icon before it, so no
        // two are alike.
        QCOMPARE(images.size(), std::size_t{10});
        for (std::size_t i = 0; i < images.size(); ++i) {
            QVERIFY(!images[i].isNull());
            QCOMPARE(images[i].pixmap(16, 16).size(), QSize(16, 16));
            for (std::size_t j = 0; j < i; ++j)
                QVERIFY(!SameImage(images[i], images[j]));
        }
    }

    void FileDialogsAreConfigured() {
        Tassembler_editor& window = windows().MainWindow();
        QCOMPARE(window.SD_Speichern->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(window.SD_Speichern->defaultSuffix(), QStringLiteral("txt"));
        // The save dialog must ask before overwriting a file, and it adds txt to a name given
        // without a suffix.
        QVERIFY(!window.SD_Speichern->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(window.SD_Speichern->isSizeGripEnabled());
        QCOMPARE(window.OD_oeffnen->acceptMode(), QFileDialog::AcceptOpen);
        // AnyFile lets the open dialog accept a name that does not exist yet.
        QCOMPARE(window.OD_oeffnen->fileMode(), QFileDialog::AnyFile);
        QVERIFY(window.OD_oeffnen->isSizeGripEnabled());
    }

    void EveryControlHasAnAccessibleName() {
        Tassembler_editor& window = windows().MainWindow();
        window.show();
        const QList<QWidget*> controls = {
            window.SE_asmText,   window.MainMenu1,   window.ToolBar1,    window.ToolButton1,
            window.ToolButton2,  window.ToolButton3, window.ToolButton5, window.ToolButton6,
            window.ToolButton11, window.ToolButton7, window.ToolButton9, window.easy_menue,
            window.StatusBar1};
        // Each listed control must report a non-empty accessible name. On failure, the control's
        // object name is shown in the message.
        for (QWidget* control : controls) {
            QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
        }
        // The status panels are plain labels: their text is what is read out.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(window.StatusPanels[2])->text(QAccessible::Name),
            QStringLiteral("Easy-Modus"));
    }
};

QUORVEL_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
