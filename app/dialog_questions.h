#pragma once

#include "app/document_questions.h"

class QWidget;

namespace quorvel {

class TFileDialog;

/// The document's questions as the window asks them: confirmation boxes over
/// `parent` and its two file dialogs, each shown with the file filter.
class TDialogQuestions final : public TDocumentQuestions {
public:
    TDialogQuestions(QWidget& parent, TFileDialog& openDialog, TFileDialog& saveDialog);

    bool Confirm(const QString& question) override;
    std::optional<std::filesystem::path> AskOpenFile() override;
    std::optional<std::filesystem::path>
    AskSaveFile(const std::filesystem::path& documentFile) override;

private:
    QWidget& parent_;
    TFileDialog& openDialog_;
    TFileDialog& saveDialog_;
};

} // namespace quorvel
