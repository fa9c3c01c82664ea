#pragma once

#include <QString>

#include <filesystem>
#include <optional>

namespace quorvel {

/// What the document's file policy asks the user. The window answers with
/// its boxes and file dialogs; a test answers as a script.
class TDocumentQuestions {
public:
    /// A yes-or-no question; true only for yes.
    virtual bool Confirm(const QString& question) = 0;
    /// The file to load (the open dialog); none when cancelled.
    virtual std::optional<std::filesystem::path> AskOpenFile() = 0;
    /// The file to write to (the save dialog, beside `documentFile` when
    /// there is one); none when cancelled.
    virtual std::optional<std::filesystem::path>
    AskSaveFile(const std::filesystem::path& documentFile) = 0;

protected:
    ~TDocumentQuestions() = default;
};

} // namespace quorvel
