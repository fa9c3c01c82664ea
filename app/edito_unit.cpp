/*
 * Builds the main window of an assembler source editor and routes every command to the part that
 * does the work. The constructor creates the pieces in a fixed order: icons, editor, actions,
 * menus, popup, toolbar, status bar, file dialogs with the document session, the assembler
 * controller, then search, find dialog and navigation. Later steps take references to members that
 * earlier steps set. Each menu entry, toolbar action and popup entry is wired through OnTriggered,
 * so an exception from its handler ends in the error box. Document commands go to
 * TDocumentSession, editing commands to the TSourceEdit, and the editor's StateChanged signal
 * keeps cut, copy, paste and undo enabled or disabled.
 */
#include "edito_unit.h"

#include "about_box.h"
#include "application_windows.h"
#include "assembler_controller.h"
#include "dialog_questions.h"
#include "document_printing.h"
#include "document_session.h"
#include "error_box.h"
#include "file_drop.h"
#include "instruction_help_at.h"
#include "key_router.h"
#include "message_pane.h"
#include "source_navigation.h"

#include "dialogs/find_dialog.h"
#include "dialogs/form_style.h"
#include "dialogs/konstante.h"
#include "editor/core/search_session.h"
#include "editor/widget/cp1252_text.h"
#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace quorvel {

namespace {

// Status bar captions. Panel 1 switches between the first two, and panel 2 and the Ansicht entries
// use the last two. The key handler compares the panel text against kInsert to learn the current
// state.
const QString kInsert = QStringLiteral("Einfügen");
const QString kOverwrite = QStringLiteral("Überschreiben");
const QString kEasyMode = QStringLiteral("Easy-Modus");
const QString kExpertMode = QStringLiteral("Experten-Modus");

// Maps the constant dialog's type text to the literal prefix put before the value: "bin" gives 0b,
// "hex" gives 0x, and any other text gives no prefix. For example, value 10 of type hex becomes
// 0x10, while of any other type it stays 10.
QString ConstantPrefix(const QString& typeText) {
    if (typeText == QLatin1String("bin"))
        return QStringLiteral("0b");
    if (typeText == QLatin1String("hex"))
        return QStringLiteral("0x");
    return {};
}

/// Runs `handler` when `action` is triggered, showing the errors it raises.
template <class Handler> void OnTriggered(QAction& action, QObject& context, Handler handler) {
    // The context object ties the connection to the window's lifetime: once the window is
    // destroyed, the lambda, which holds a copy of the handler and its captured this, is no longer
    // called.
    QObject::connect(&action, &QAction::triggered, &context, [handler] { ShowingErrors(handler); });
}

// Adds a titled entry to `menu` and names it. The default empty key sequence leaves the entry
// without a shortcut.
QAction* AddEntry(QMenu& menu, const QString& objectName, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* const entry = menu.addAction(caption);
    entry->setObjectName(objectName);
    entry->setShortcut(shortcut);
    return entry;
}

// Adds a titled submenu to the bar and gives it an object name.
QMenu* AddMenu(QMenuBar& bar, const QString& objectName, const QString& caption) {
    QMenu* const menu = bar.addMenu(caption);
    menu->setObjectName(objectName);
    return menu;
}

} // namespace

// The order of the Create calls matters. CreateActions reads ImageList1 by index, and
// CreateToolBar uses actions from CreateActions and CreateMainMenu and hangs PopupMenu1 on
// easy_menue. CreateAssembler and TSourceNavigation take *Document, which CreateFileDialogs makes.
Tassembler_editor::Tassembler_editor() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("assembler_editor"));
    setWindowTitle(QStringLiteral("Quorvel"));
    // The window opens at a fixed position and size in pixels; nothing here restores an earlier
    // geometry.
    move(269, 208);
    resize(696, 480);
    setFont(FormFont());
    SetBackground(*this, MedGray());

    CreateImageList();
    CreateEditor();
    CreateActions();
    CreateMainMenu();
    CreatePopupMenu();
    CreateToolBar();
    CreateStatusBar();
    CreateFileDialogs();
    CreateAssembler();
    // The search session works on the editor's engine, so it must be created after CreateEditor.
    // The find dialog then takes the session by reference and the window as its parent.
    SearchSession1 = std::make_unique<TSearchSession>(SE_asmText->Engine());
    FindDialog1 = new TFindDialog(*SearchSession1, this);
    // Each editor state change also refreshes the find dialog's buttons.
    connect(SE_asmText, &TSourceEdit::StateChanged, FindDialog1, &TFindDialog::UpdateButtons);
    Navigation1 = new TSourceNavigation(*SE_asmText, *this, *Document);

    // Key presses in the editor pass through the key router first. It gets the menu bar and
    // ActionList1, whose order decides which action claims a key.
    SE_asmText->installEventFilter(new TKeyRouter(*MainMenu1, ActionList1, this));
    // Files dropped on the window take the same path as OpenFile: the unsaved-changes offer first,
    // and errors shown in the error box.
    installEventFilter(
        new TFileDropOpener(*this, [this](const std::filesystem::path& file) { OpenFile(file); }));

    // Connected before the first call, so the starting enabled state and every later change follow
    // the same rule.
    connect(SE_asmText, &TSourceEdit::StateChanged, this, &Tassembler_editor::UpdateActionStates);
    UpdateActionStates();
    SE_asmText->setFocus();
}

Tassembler_editor::~Tassembler_editor() {
    // The editor is destroyed with the window's children, after this
    // window's own members: it must not outlive its highlighter attached.
    SE_asmText->SetHighlighter(nullptr);
}

// The order of names here fixes the indexes that CreateActions, CreateMainMenu and CreateToolBar
// use: copy 0, cut 1, delete 2, paste 3, undo 4, select_all 5, new 6, open 7, save 8, constants 9.
// Inserting a name shifts every later index.
void Tassembler_editor::CreateImageList() {
    for (const char* name : {"copy", "cut", "delete", "paste", "undo", "select_all", "new", "open",
                             "save", "constants"}) {
        // Each name becomes a resource path, for example "cut" gives :/icons/cut.xpm. A missing
        // resource yields an icon with no image, not an error.
        ImageList1.emplace_back(QStringLiteral(":/icons/%1.xpm").arg(QLatin1String(name)));
    }
}

void Tassembler_editor::CreateEditor() {
    SE_asmText = new TSourceEdit(this);
    SE_asmText->setObjectName(QStringLiteral("SE_asmText"));
    SE_asmText->setAccessibleName(QStringLiteral("Quelltext"));
    // The editor starts read-only, which matches the easy mode that status panel 2 and the Ansicht
    // default action show at start. Only ExpertenModus1Click lifts this.
    SE_asmText->SetReadOnly(true);
    // OnKeyDown lets the window watch keys typed in the editor. The key is passed by reference,
    // but SE_asmTextKeyDown leaves it unchanged.
    SE_asmText->OnKeyDown = [this](std::uint16_t& key, TShiftState shift) {
        SE_asmTextKeyDown(key, shift);
    };
    // Errors that an editor command reports by signal go to the same error box as exceptions from
    // handlers.
    connect(SE_asmText, &TSourceEdit::CommandFailed, this, &ShowErrorBox);
    // The window owns the highlighter through a unique_ptr, and the editor gets only the raw
    // pointer from SetHighlighter.
    RuleHighlighter1 = std::make_unique<TRuleHighlighter>();
    RuleHighlighter1->SetSyntax(AvrRuleMarkup());
    SE_asmText->SetHighlighter(RuleHighlighter1.get());
    setCentralWidget(SE_asmText);
}

// add builds one action owned by the window and stores its category in a dynamic property. It sets
// a tooltip only for a non-empty hint and an icon only for an index of 0 or more. It then appends
// the action to ActionList1, so the order of calls below is the order in which actions claim keys.
void Tassembler_editor::CreateActions() {
    const auto add = [this](const QString& objectName, const QString& caption,
                            const QString& category, const QString& hint, int icon,
                            const QKeySequence& shortcut) {
        auto* const action = new QAction(caption, this);
        action->setObjectName(objectName);
        action->setProperty("category", category);
        if (!hint.isEmpty())
            action->setToolTip(hint);
        if (icon >= 0)
            action->setIcon(ImageList1.at(static_cast<std::size_t>(icon)));
        action->setShortcut(shortcut);
        ActionList1.push_back(action);
        return action;
    };
    const QString edit = QStringLiteral("Bearbeiten");
    EditCopy1 = add(QStringLiteral("EditCopy1"), QStringLiteral("&Kopieren"), edit,
                    QStringLiteral("Kopieren"), 0, QKeySequence(Qt::CTRL | Qt::Key_C));
    EditCut1 = add(QStringLiteral("EditCut1"), QStringLiteral("&Ausschneiden"), edit,
                   QStringLiteral("Ausschneiden"), 1, QKeySequence(Qt::CTRL | Qt::Key_X));
    EditDelete1 = add(QStringLiteral("EditDelete1"), QStringLiteral("&Löschen"), edit, {}, 2,
                      QKeySequence(Qt::Key_Delete));
    EditPaste1 = add(QStringLiteral("EditPaste1"), QStringLiteral("&Einfügen"), edit,
                     QStringLiteral("Einfügen"), 3, QKeySequence(Qt::CTRL | Qt::Key_V));
    // Select all has no icon (-1) and no shortcut here; the menu entry Allesmarkieren1 carries
    // Ctrl+A.
    EditSelectAll1 =
        add(QStringLiteral("EditSelectAll1"), QStringLiteral("Alles &markieren"), edit, {}, -1, {});
    // As an action, undo uses Alt+Backspace. The menu entry Rckgngig1 carries Ctrl+Z on its own.
    EditUndo1 = add(QStringLiteral("EditUndo1"), QStringLiteral("&Rückgängig"), edit, {}, 4,
                    QKeySequence(Qt::ALT | Qt::Key_Backspace));
    // neu, oeffnen and speichern have no category, hint or shortcut. They serve as the toolbar's
    // first three buttons with icons 6, 7 and 8.
    neu = add(QStringLiteral("neu"), QStringLiteral("Neu"), {}, {}, 6, {});
    oeffnen = add(QStringLiteral("oeffnen"), QStringLiteral("oeffnen"), {}, {}, 7, {});
    speichern = add(QStringLiteral("speichern"), QStringLiteral("speichern"), {}, {}, 8, {});

    // Each handler runs inside ShowingErrors. The menu entries below reach the same editor
    // operations through their own Click handlers.
    OnTriggered(*EditCopy1, *this, [this] { SE_asmText->CopyToClipboard(); });
    OnTriggered(*EditCut1, *this, [this] { SE_asmText->CutToClipboard(); });
    OnTriggered(*EditDelete1, *this, [this] { EditDelete1Execute(); });
    OnTriggered(*EditPaste1, *this, [this] { SE_asmText->PasteFromClipboard(); });
    OnTriggered(*EditSelectAll1, *this, [this] { SE_asmText->SelectAll(); });
    OnTriggered(*EditUndo1, *this, [this] { SE_asmText->Undo(); });
    OnTriggered(*neu, *this, [this] { neuExecute(); });
    OnTriggered(*oeffnen, *this, [this] { oeffnenExecute(); });
    OnTriggered(*speichern, *this, [this] { speichernExecute(); });
}

void Tassembler_editor::CreateMainMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setAccessibleName(QStringLiteral("Menü"));
    // The menu bar keeps the system's colour; only the window is medium gray.
    SetBackground(*MainMenu1, QGuiApplication::palette().color(QPalette::Window));
    setMenuBar(MainMenu1);

    Datei1 = AddMenu(*MainMenu1, QStringLiteral("Datei1"), QStringLiteral("&Datei"));
    Neu1 = AddEntry(*Datei1, QStringLiteral("Neu1"), QStringLiteral("&Neu"),
                    QKeySequence(Qt::CTRL | Qt::Key_N));
    ffnen1 = AddEntry(*Datei1, QStringLiteral("ffnen1"), QStringLiteral("Ö&ffnen"));
    MM_Speichern = AddEntry(*Datei1, QStringLiteral("MM_Speichern"), QStringLiteral("&Speichern"),
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    Speichernunter1 =
        AddEntry(*Datei1, QStringLiteral("Speichernunter1"), QStringLiteral("Speichern &unter"));
    Datei1->addSeparator();
    Drucken1 = AddEntry(*Datei1, QStringLiteral("Drucken1"), QStringLiteral("&Drucken"),
                        QKeySequence(Qt::CTRL | Qt::Key_D));
    Datei1->addSeparator();
    Beenden1 = AddEntry(*Datei1, QStringLiteral("Beenden1"), QStringLiteral("&Beenden"));

    Bearbeiten1 = AddMenu(*MainMenu1, QStringLiteral("Bearbeiten1"), QStringLiteral("&Bearbeiten"));
    Rckgngig1 = AddEntry(*Bearbeiten1, QStringLiteral("Rckgngig1"), QStringLiteral("&Rückgängig"),
                         QKeySequence(Qt::CTRL | Qt::Key_Z));
    Bearbeiten1->addSeparator();
    Ausschneiden1 = AddEntry(*Bearbeiten1, QStringLiteral("Ausschneiden1"),
                             QStringLiteral("&Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Kopieren1 = AddEntry(*Bearbeiten1, QStringLiteral("Kopieren1"), QStringLiteral("&Kopieren"),
                         QKeySequence(Qt::CTRL | Qt::Key_C));
    Einfgen1 = AddEntry(*Bearbeiten1, QStringLiteral("Einfgen1"), QStringLiteral("&Einfügen"),
                        QKeySequence(Qt::CTRL | Qt::Key_V));
    Bearbeiten1->addSeparator();
    Suchen1 = AddEntry(*Bearbeiten1, QStringLiteral("Suchen1"), QStringLiteral("&Suchen"),
                       QKeySequence(Qt::Key_F3));
    Allesmarkieren1 =
        AddEntry(*Bearbeiten1, QStringLiteral("Allesmarkieren1"),
                 QStringLiteral("Alles &markieren"), QKeySequence(Qt::CTRL | Qt::Key_A));
    GeheZuZeile1 =
        AddEntry(*Bearbeiten1, QStringLiteral("GeheZuZeile1"), QStringLiteral("&Gehe zu Zeile..."),
                 QKeySequence(Qt::CTRL | Qt::Key_G));
    GeheZuDefinition1 = AddEntry(*Bearbeiten1, QStringLiteral("GeheZuDefinition1"),
                                 QStringLiteral("Gehe zu &Definition"), QKeySequence(Qt::Key_F12));
    Zurueck1 = AddEntry(*Bearbeiten1, QStringLiteral("Zurueck1"), QStringLiteral("&Zurück"),
                        QKeySequence(Qt::ALT | Qt::Key_Left));
    RueckwaertsSuchen1 =
        AddEntry(*Bearbeiten1, QStringLiteral("RueckwaertsSuchen1"),
                 QStringLiteral("Rückwärts &weitersuchen"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Bearbeiten1->addSeparator();
    // The four edit entries reuse icons by index: 4 undo, 1 cut, 0 copy and 3 paste, as
    // CreateImageList ordered them.
    Rckgngig1->setIcon(ImageList1.at(4));
    Ausschneiden1->setIcon(ImageList1.at(1));
    Kopieren1->setIcon(ImageList1.at(0));
    Einfgen1->setIcon(ImageList1.at(3));

    Ansicht1 = AddMenu(*MainMenu1, QStringLiteral("Ansicht1"), QStringLiteral("Ansicht"));
    ExpertenModus1 = AddEntry(*Ansicht1, QStringLiteral("ExpertenModus1"), kExpertMode);
    EasyModus1 = AddEntry(*Ansicht1, QStringLiteral("EasyModus1"), kEasyMode);
    // The default action marks the current mode, and the mode handlers move it between the two
    // entries.
    Ansicht1->setDefaultAction(EasyModus1);
    Ansicht1->addSeparator();
    Zeilennummern1 =
        AddEntry(*Ansicht1, QStringLiteral("Zeilennummern1"), QStringLiteral("Zeilennummern"));
    // Checkable, so its handler reads isChecked() after the toggle to switch line numbers on or
    // off.
    Zeilennummern1->setCheckable(true);

    Assembler1 = AddMenu(*MainMenu1, QStringLiteral("Assembler1"), QStringLiteral("&Assembler"));
    Assemblieren1 = AddEntry(*Assembler1, QStringLiteral("Assemblieren1"),
                             QStringLiteral("&Assemblieren"), QKeySequence(Qt::Key_F9));
    // Assemblieren1 gets its icon from its own file, not from ImageList1. Its tooltip matters
    // because CreateToolBar turns it into a button.
    Assemblieren1->setIcon(QIcon(QStringLiteral(":/icons/assemble.xpm")));
    Assemblieren1->setToolTip(QStringLiteral("Assemblieren"));
    NaechsteMeldung1 = AddEntry(*Assembler1, QStringLiteral("NaechsteMeldung1"),
                                QStringLiteral("&Nächste Meldung"), QKeySequence(Qt::Key_F8));
    VorigeMeldung1 =
        AddEntry(*Assembler1, QStringLiteral("VorigeMeldung1"), QStringLiteral("&Vorige Meldung"),
                 QKeySequence(Qt::SHIFT | Qt::Key_F8));

    Info1 = AddMenu(*MainMenu1, QStringLiteral("Info1"), QStringLiteral("&Info"));
    Info2 = AddEntry(*Info1, QStringLiteral("Info2"), QStringLiteral("&Info"));
    UeberQt1 = AddEntry(*Info1, QStringLiteral("UeberQt1"), QStringLiteral("Über &Qt"));

    OnTriggered(*Neu1, *this, [this] { Neu1Click(); });
    OnTriggered(*ffnen1, *this, [this] { ffnen1Click(); });
    OnTriggered(*MM_Speichern, *this, [this] { MM_SpeichernClick(); });
    OnTriggered(*Speichernunter1, *this, [this] { Speichernunter1Click(); });
    OnTriggered(*Drucken1, *this, [this] { Drucken1Click(); });
    OnTriggered(*Info2, *this, [this] { Info2Click(); });
    OnTriggered(*UeberQt1, *this, [this] { UeberQt1Click(); });
    OnTriggered(*Beenden1, *this, [this] { Beenden1Click(); });
    OnTriggered(*Rckgngig1, *this, [this] { Rckgngig1Click(); });
    OnTriggered(*Ausschneiden1, *this, [this] { Ausschneiden1Click(); });
    OnTriggered(*Kopieren1, *this, [this] { Kopieren1Click(); });
    OnTriggered(*Einfgen1, *this, [this] { Einfgen1Click(); });
    OnTriggered(*Allesmarkieren1, *this, [this] { Allesmarkieren1Click(); });
    OnTriggered(*Suchen1, *this, [this] { FindDialog1->OpenOrFindNext(); });
    // FindAgain(true) runs in the shared SearchSession1 without opening the dialog. ShowMessage
    // then lets the dialog show the outcome, since both use the same session.
    OnTriggered(*RueckwaertsSuchen1, *this, [this] {
        SearchSession1->FindAgain(true);
        FindDialog1->ShowMessage();
    });
    // Navigation1 is created in the constructor after Document exists, so these lambdas, which run
    // only on a trigger, always find it set.
    OnTriggered(*GeheZuZeile1, *this, [this] { Navigation1->GoToLine(); });
    OnTriggered(*GeheZuDefinition1, *this, [this] { Navigation1->GoToDefinition(); });
    OnTriggered(*Zurueck1, *this, [this] { Navigation1->GoBack(); });
    OnTriggered(*ExpertenModus1, *this, [this] { ExpertenModus1Click(); });
    OnTriggered(*EasyModus1, *this, [this] { EasyModus1Click(); });
    OnTriggered(*Zeilennummern1, *this,
                [this] { SE_asmText->SetLineNumbers(Zeilennummern1->isChecked()); });
}

// The popup holds one entry and has no button to open from until CreateToolBar hangs it on
// easy_menue.
void Tassembler_editor::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Konstante1 = AddEntry(*PopupMenu1, QStringLiteral("Konstante1"), QStringLiteral("Konstante"));
    OnTriggered(*Konstante1, *this, [this] { Konstante1Click(); });
}

void Tassembler_editor::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Werkzeugleiste"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Hiding the toggle action keeps the toolbar out of the main window's context menu. Together
    // with the two calls above, the toolbar cannot be hidden, moved or floated.
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setFixedHeight(25);
    SetBackground(*ToolBar1, MedGray());
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // button adds an action to the bar and returns the tool button that QToolBar made for it, so
    // the button can be named and kept like the other members.
    const auto button = [this](QAction* action, const QString& objectName) {
        ToolBar1->addAction(action);
        auto* const toolButton = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
        toolButton->setObjectName(objectName);
        return toolButton;
    };
    // The separators are named ToolButton4, ToolButton8 and ToolButton10 and are 8 pixels wide; no
    // member keeps their widgets.
    const auto separator = [this](const QString& objectName) {
        QWidget* const widget = ToolBar1->widgetForAction(ToolBar1->addSeparator());
        widget->setObjectName(objectName);
        widget->setFixedWidth(8);
    };
    // Button order on the bar: new, open, save, separator, cut, copy, paste, delete, separator,
    // undo, separator, then the constants button and assemble.
    ToolButton1 = button(neu, QStringLiteral("ToolButton1"));
    ToolButton2 = button(oeffnen, QStringLiteral("ToolButton2"));
    ToolButton3 = button(speichern, QStringLiteral("ToolButton3"));
    separator(QStringLiteral("ToolButton4"));
    ToolButton5 = button(EditCut1, QStringLiteral("ToolButton5"));
    ToolButton6 = button(EditCopy1, QStringLiteral("ToolButton6"));
    ToolButton11 = button(EditPaste1, QStringLiteral("ToolButton11"));
    ToolButton7 = button(EditDelete1, QStringLiteral("ToolButton7"));
    separator(QStringLiteral("ToolButton8"));
    ToolButton9 = button(EditUndo1, QStringLiteral("ToolButton9"));
    separator(QStringLiteral("ToolButton10"));

    // easy_menue is a plain tool button, not an action, so it is added as a widget. InstantPopup
    // opens PopupMenu1 on any click, so there is no separate arrow to press.
    easy_menue = new QToolButton(ToolBar1);
    easy_menue->setObjectName(QStringLiteral("easy_menue"));
    easy_menue->setAccessibleName(QStringLiteral("Konstante"));
    easy_menue->setIcon(ImageList1.at(9));
    easy_menue->setMenu(PopupMenu1);
    easy_menue->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(easy_menue);
    // Added last, so the assemble button sits right of the constants button.
    AssembleButton = button(Assemblieren1, QStringLiteral("AssembleButton"));
}

void Tassembler_editor::CreateStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("Statusleiste"));
    StatusBar1->setFixedHeight(19);
    SetBackground(*StatusBar1, QGuiApplication::palette().color(QPalette::Window));
    // Starting texts: panel 0 empty, panel 1 insert mode, panel 2 easy mode, which matches the
    // read-only editor from CreateEditor.
    const std::array<QString, 3> texts = {QString(), kInsert, kEasyMode};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* const panel = new QLabel(texts[i], StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(50);
        // The last panel reaches to the right edge; the others are 50 pixels.
        const bool last = i + 1 == texts.size();
        if (!last)
            panel->setFixedWidth(50);
        // A stretch factor of 1 gives the last panel all the remaining space; 0 keeps the others
        // at their fixed width.
        StatusBar1->addWidget(panel, last ? 1 : 0);
        StatusPanels[i] = panel;
    }
    setStatusBar(StatusBar1);
}

void Tassembler_editor::CreateFileDialogs() {
    OD_oeffnen = new TFileDialog(*this, QStringLiteral("OD_oeffnen"));
    OD_oeffnen->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist; loading it then fails with the usual box.
    OD_oeffnen->setFileMode(QFileDialog::AnyFile);
    OD_oeffnen->setSizeGripEnabled(true);

    SD_Speichern = new TFileDialog(*this, QStringLiteral("SD_Speichern"));
    SD_Speichern->setAcceptMode(QFileDialog::AcceptSave);
    SD_Speichern->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets .txt appended, so prog becomes prog.txt.
    SD_Speichern->setDefaultSuffix(QStringLiteral("txt"));
    // Setting DontConfirmOverwrite to false keeps the question before an existing file is
    // overwritten.
    SD_Speichern->setOption(QFileDialog::DontConfirmOverwrite, false);
    SD_Speichern->setSizeGripEnabled(true);

    // The questions object holds the window and both dialogs, and the document session asks the
    // user through it. It must therefore exist before Document, and as a unique_ptr member it
    // lives as long as the window.
    questions_ = std::make_unique<TDialogQuestions>(*this, *OD_oeffnen, *SD_Speichern);
    // Document is a child QObject of the window and works on the editor's engine, so CreateEditor
    // must have run first.
    Document = new TDocumentSession(SE_asmText->Engine(), *questions_, this);
}

void Tassembler_editor::CreateAssembler() {
    // The controller takes *Document, which is why CreateAssembler runs after CreateFileDialogs.
    Assembling = new TAssemblerController(*this, *SE_asmText, *Document);
    OnTriggered(*Assemblieren1, *this, [this] { Assembling->Assemble(); });
    OnTriggered(*NaechsteMeldung1, *this, [this] { Assembling->NextMessage(); });
    OnTriggered(*VorigeMeldung1, *this, [this] { Assembling->PreviousMessage(); });
    // The key router keeps these keys for the editor's focus; the pane's list
    // takes them too.
    Assembling->Pane().Rows()->addActions({Assemblieren1, NaechsteMeldung1, VorigeMeldung1});
    // HelpAt turns the help text for an instruction at a text position into a QString;
    // fromStdString reads the std::string as UTF-8.
    SE_asmText->HelpAt = [this](TTextPos pos) {
        return QString::fromStdString(InstructionHelpAt(SE_asmText->Engine(), pos));
    };
}

// Only these four actions follow the editor's state. Delete, select all and the menu entries are
// not touched here.
void Tassembler_editor::UpdateActionStates() {
    EditCut1->setEnabled(SE_asmText->CanCut());
    EditCopy1->setEnabled(SE_asmText->CanCopy());
    EditPaste1->setEnabled(SE_asmText->CanPaste());
    EditUndo1->setEnabled(SE_asmText->CanUndo());
}

// Every close request, from the title bar or from Beenden1 through close(), reaches FormClose
// here.
void Tassembler_editor::closeEvent(QCloseEvent* event) {
    FormClose(*event);
}

void Tassembler_editor::FormClose(QCloseEvent& event) {
    // Refused first: when saving fails with an error, the window stays open.
    event.ignore();
    // The window closes only when ConfirmDiscard returns true. A save that was asked for and not
    // done returns false and keeps the window open.
    event.setAccepted(ConfirmClose());
}

// These menu handlers call the same editor operations as the matching actions in CreateActions.
void Tassembler_editor::Rckgngig1Click() {
    SE_asmText->Undo();
}
void Tassembler_editor::Ausschneiden1Click() {
    SE_asmText->CutToClipboard();
}
void Tassembler_editor::Kopieren1Click() {
    SE_asmText->CopyToClipboard();
}
void Tassembler_editor::Einfgen1Click() {
    SE_asmText->PasteFromClipboard();
}
void Tassembler_editor::Allesmarkieren1Click() {
    SE_asmText->SelectAll();
}
void Tassembler_editor::EditDelete1Execute() {
    SE_asmText->DeleteSelection();
}

// Expert mode lifts read-only, moves the default mark to ExpertenModus1 and shows its name in
// panel 2.
void Tassembler_editor::ExpertenModus1Click() {
    SE_asmText->SetReadOnly(false);
    Ansicht1->setDefaultAction(ExpertenModus1);
    StatusPanels[2]->setText(kExpertMode);
}

void Tassembler_editor::EasyModus1Click() {
    // Easy mode makes the text read-only again; the status panel and the default mark follow.
    SE_asmText->SetReadOnly(true);
    Ansicht1->setDefaultAction(EasyModus1);
    Ansicht1->addSeparator();
    Zeilennummern1 =
        AddEntry(*Ansicht1, QStringLiteral("Zeilennummern1"), QStringLiteral("Zeilennummern"));
    Zeilennummern1->setCheckable(true);
    StatusPanels[2]->setText(kEasyMode);
}

// Only a plain Insert with shift state 0 flips panel 1, so Insert together with Shift, Ctrl or Alt
// changes nothing. The key is left unchanged for the editor.
void Tassembler_editor::SE_asmTextKeyDown(std::uint16_t& key, TShiftState shift) {
    if (key != vk::Insert || shift != 0)
        return;
    QLabel& panel = *StatusPanels[1];
    // For example, when the panel reads Einfügen, Insert makes it Überschreiben, and a second
    // Insert turns it back.
    panel.setText(panel.text() == kInsert ? kOverwrite : kInsert);
}

void Tassembler_editor::Drucken1Click() {
    // Paper shows every line in its colours, also right after a load.
    SE_asmText->Engine().KnowAllStates();
    // The document's file path goes along with the text; it is empty for a new document.
    PrintDocument(*this, *SE_asmText, Document->File());
}

void Tassembler_editor::Info2Click() {
    ShowAboutBox(this);
}

void Tassembler_editor::UeberQt1Click() {
    QMessageBox::aboutQt(this, QStringLiteral("Über Qt"));
}

void Tassembler_editor::Konstante1Click() {
    // Non-modal, so the user can edit while the constant dialog stays open; the dialog reaches
    // AppendConstant through ConstantTarget.
    neu_konstante->ShowNonModal();
}

void Tassembler_editor::NewDocument() {
    // New's result is dropped here; the session reports an emptied text through its Changed
    // signal.
    Document->New();
}

void Tassembler_editor::OpenDocument() {
    Document->Open();
}

bool Tassembler_editor::SaveDocument() {
    return Document->Save();
}

bool Tassembler_editor::SaveDocumentAs() {
    return Document->SaveAs();
}

void Tassembler_editor::OpenFile(const std::filesystem::path& file) {
    // Wrapped here because this path comes from the file drop, not from OnTriggered. OpenFile's
    // bool result is not used.
    ShowingErrors([&] { Document->OpenFile(file); });
}

bool Tassembler_editor::ConfirmClose() {
    // The Closing reason selects the session's question for closing, not the one for opening.
    return Document->ConfirmDiscard(TDocumentSession::TDiscard::Closing);
}

void Tassembler_editor::AppendConstant(const QString& name, const QString& value,
                                       const QString& typeText) {
    // Builds one .equ line. For example, name LED, value FF and type hex give ".equ LED = 0xFF".
    const QString line =
        QStringLiteral(".equ ") + name + QStringLiteral(" = ") + ConstantPrefix(typeText) + value;
    // The line is converted with QStringToCp1252 before the editor appends it.
    SE_asmText->AppendLine(QStringToCp1252(line));
}

} // namespace quorvel
