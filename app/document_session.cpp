#include "document_session.h"

#include "document_questions.h"
#include "file_path.h"

#include "editor/core/editor_engine.h"

#include <QDir>

#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

fs::path Absolute(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    return error ? file : absolute;
}

} // namespace

TDocumentSession::TDocumentSession(TEditorEngine& text, TDocumentQuestions& questions,
                                   QObject* parent)
    : QObject(parent), text_(text), questions_(questions) {}

bool TDocumentSession::IsDocumentFile(const fs::path& file) const {
    if (file_.empty())
        return false;
    std::error_code error;
    const bool same = fs::equivalent(file, file_, error);
    // A file that is gone can only be compared by its name.
    return error ? Absolute(file).lexically_normal() == file_.lexically_normal() : same;
}

bool TDocumentSession::New() {
    if (text_.Modified() &&
        !questions_.Confirm(QStringLiteral("Wollen sie WIRKLICH neu anfangen?")))
        return false;
    text_.Lines().Clear();
    file_.clear();
    stamp_.reset();
    emit Changed(TChange::TextReplaced);
    return true;
}

void TDocumentSession::Open() {
    // A save cancelled here does not stop the open dialog: the user may still
    // choose not to load.
    ConfirmDiscard(TDiscard::Opening);
    if (const std::optional<fs::path> file = questions_.AskOpenFile())
        Load(*file);
}

bool TDocumentSession::OpenFile(const fs::path& file) {
    // Without an open dialog to cancel, a save that did not happen must keep
    // the text: loading over it would lose what the user asked to keep.
    if (!ConfirmDiscard(TDiscard::Opening))
        return false;
    Load(file);
    return true;
}

bool TDocumentSession::Save() {
    if (file_.empty()) {
        // The name confirmed in the dialog is the document's file from now
        // on, also when writing it fails.
        const std::optional<fs::path> file = questions_.AskSaveFile(file_);
        if (!file)
            return false;
        file_ = Absolute(*file);
        emit Changed(TChange::FileRenamed);
    } else if (ChangedOnDisk(file_, stamp_) &&
               !questions_.Confirm(
                   QStringLiteral("Die Datei %1 wurde seit dem Laden oder Speichern von einem "
                                  "anderen Programm geändert. Wollen Sie sie trotzdem "
                                  "überschreiben?")
                       .arg(QDir::toNativeSeparators(QtPath(file_))))) {
        // The save dialog asks for itself before it picks an existing file.
        return false;
    }
    Write(file_);
    return true;
}

bool TDocumentSession::SaveAs() {
    const std::optional<fs::path> file = questions_.AskSaveFile(file_);
    if (!file)
        return false;
    Write(Absolute(*file));
    return true;
}

bool TDocumentSession::EnsureSaved() {
    if (!file_.empty() && !text_.Modified())
        return true;
    return Save();
}

bool TDocumentSession::ConfirmDiscard(TDiscard reason) {
    if (!text_.Modified())
        return true;
    const QString question =
        reason == TDiscard::Closing
            ? QStringLiteral("Wollen Sie ihre Arbeit vor dem Beenden speichern?")
            : QStringLiteral("Wollen Sie ihre Arbeit vorher speichern?");
    return !questions_.Confirm(question) || Save();
}

void TDocumentSession::Load(const fs::path& file) {
    const fs::path absolute = Absolute(file);
    // Taken before reading: a change while the file is read counts as one.
    const std::optional<TFileStamp> stamp = FileStampOf(absolute);
    text_.Lines().LoadFromFile(absolute.string());
    file_ = absolute;
    stamp_ = stamp;
    emit Changed(TChange::TextReplaced);
}

void TDocumentSession::Write(const fs::path& file) {
    text_.Lines().SaveToFile(file.string());
    const bool otherFile = file != file_;
    file_ = file;
    stamp_ = FileStampOf(file);
    if (otherFile)
        emit Changed(TChange::FileRenamed);
}

} // namespace quorvel
