#pragma once

#include "app/file_dialog.h"

#include "dialogs/constant_target.h"

#include "editor/core/key_codes.h"

#include <QIcon>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace quorvel {

class TAssemblerController;
class TDialogQuestions;
class TDocumentSession;
class TFindDialog;
class TRuleHighlighter;
class TSearchSession;
class TSourceEdit;
class TSourceNavigation;

/// The main window: the editor with its menus, toolbar and status bar, the
/// document commands, the editing commands and the two viewing modes.
class Tassembler_editor : public QMainWindow, private TConstantTarget {
    Q_OBJECT
public:
    Tassembler_editor();
    ~Tassembler_editor() override;

    /// The constant dialog reaches the window through this.
    TConstantTarget& ConstantTarget() { return *this; }

    /// Opens `file` as "Ö&ffnen" does once its dialog is answered: the
    /// unsaved-changes prompt first, then the file; errors in the error box.
    /// A save asked for there and not done keeps the text and opens nothing.
    void OpenFile(const std::filesystem::path& file);

    TSourceEdit* SE_asmText;
    std::unique_ptr<TRuleHighlighter> RuleHighlighter1;

    /// Icons by index: 0 copy, 1 cut, 2 delete, 3 paste, 4 undo, 5 select all
    /// (used by no entry), 6 new document, 7 open, 8 save, 9 constants menu.
    std::vector<QIcon> ImageList1;

    QMenuBar* MainMenu1;
    QMenu* Datei1;
    QAction* Neu1;
    QAction* ffnen1;
    QAction* MM_Speichern;
    QAction* Speichernunter1;
    QAction* Drucken1;
    QAction* Beenden1;
    QMenu* Bearbeiten1;
    QAction* Rckgngig1;
    QAction* Ausschneiden1;
    QAction* Kopieren1;
    QAction* Einfgen1;
    QAction* Suchen1;
    QAction* Allesmarkieren1;
    QAction* GeheZuZeile1;
    QAction* GeheZuDefinition1;
    QAction* Zurueck1;
    QAction* RueckwaertsSuchen1;
    QMenu* Ansicht1;
    QAction* ExpertenModus1;
    QAction* EasyModus1;
    QAction* Zeilennummern1;
    QMenu* Assembler1;
    QAction* Assemblieren1;
    QAction* NaechsteMeldung1;
    QAction* VorigeMeldung1;
    QMenu* Info1;
    QAction* Info2;
    QAction* UeberQt1;

    QMenu* PopupMenu1;
    QAction* Konstante1;

    /// The action list, in its order: the order in which actions claim keys.
    std::vector<QAction*> ActionList1;
    QAction* EditCopy1;
    QAction* EditCut1;
    QAction* EditDelete1;
    QAction* EditPaste1;
    QAction* EditSelectAll1;
    QAction* EditUndo1;
    QAction* neu;
    QAction* oeffnen;
    QAction* speichern;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton11;
    QToolButton* ToolButton7;
    QToolButton* ToolButton9;
    QToolButton* easy_menue;
    QToolButton* AssembleButton;

    /// Assembling, its message pane and the line marks.
    TAssemblerController* Assembling;

    QStatusBar* StatusBar1;
    /// Panel 0 stays empty, panel 1 shows insert or overwrite, panel 2 the mode.
    std::array<QLabel*, 3> StatusPanels;

    TFileDialog* OD_oeffnen;
    TFileDialog* SD_Speichern;
    /// The document's file and the policy of loading and saving it.
    TDocumentSession* Document;

    /// The search that "Suchen" and Shift+F3 share; the dialog shows it.
    std::unique_ptr<TSearchSession> SearchSession1;
    TFindDialog* FindDialog1;
    TSourceNavigation* Navigation1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateImageList();
    void CreateEditor();
    void CreateActions();
    void CreateMainMenu();
    void CreatePopupMenu();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateFileDialogs();
    void CreateAssembler();
    void UpdateActionStates();

    // Handlers.
    void Neu1Click() { NewDocument(); }
    void neuExecute() { NewDocument(); }
    void ffnen1Click() { OpenDocument(); }
    void oeffnenExecute() { OpenDocument(); }
    void MM_SpeichernClick() { SaveDocument(); }
    void speichernExecute() { SaveDocument(); }
    void Speichernunter1Click() { SaveDocumentAs(); }
    void Drucken1Click();
    void Info2Click();
    void UeberQt1Click();
    void Beenden1Click() { close(); }
    void FormClose(QCloseEvent& event);
    void Rckgngig1Click();
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfgen1Click();
    void Allesmarkieren1Click();
    void EditDelete1Execute();
    void ExpertenModus1Click();
    void EasyModus1Click();
    void SE_asmTextKeyDown(std::uint16_t& key, TShiftState shift);
    void Konstante1Click();

    // Operations.
    void NewDocument();
    void OpenDocument();
    /// Returns whether the document was written.
    bool SaveDocument();
    bool SaveDocumentAs();
    /// Returns whether the window may close.
    bool ConfirmClose();
    void AppendConstant(const QString& name, const QString& value,
                        const QString& typeText) override;

    std::unique_ptr<TDialogQuestions> questions_;
};

} // namespace quorvel
