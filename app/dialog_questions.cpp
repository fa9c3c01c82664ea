#include "dialog_questions.h"

#include "confirmation.h"
#include "file_dialog.h"
#include "file_path.h"

#include <QStringList>

namespace quorvel {

namespace {

/// The filter of both file dialogs: "Assembler (*.asm)|*.asm|Textdateien
/// (*.txt)|*.txt|alle Dateien (*.*)|*.*", one entry per name, set each time
/// before a dialog is shown.
void SetFileFilters(TFileDialog& dialog) {
    const QStringList filters = {QStringLiteral("Assembler (*.asm)"),
                                 QStringLiteral("Textdateien (*.txt)"),
                                 QStringLiteral("alle Dateien (*.*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
}

/// The file the dialog was accepted with; none when it was cancelled.
std::optional<std::filesystem::path> ChosenFile(TFileDialog& dialog) {
    SetFileFilters(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FsPath(dialog.selectedFiles().front());
}

} // namespace

TDialogQuestions::TDialogQuestions(QWidget& parent, TFileDialog& openDialog,
                                   TFileDialog& saveDialog)
    : parent_(parent), openDialog_(openDialog), saveDialog_(saveDialog) {}

bool TDialogQuestions::Confirm(const QString& question) {
    return quorvel::Confirm(&parent_, question);
}

std::optional<std::filesystem::path> TDialogQuestions::AskOpenFile() {
    return ChosenFile(openDialog_);
}

std::optional<std::filesystem::path>
TDialogQuestions::AskSaveFile(const std::filesystem::path& documentFile) {
    // Starts in the document's folder. The file itself is not selected: the
    // dialog would select it again once its folder is read, over a name typed
    // in the meantime.
    if (!documentFile.empty())
        saveDialog_.setDirectory(QtPath(documentFile.parent_path()));
    return ChosenFile(saveDialog_);
}

} // namespace quorvel
