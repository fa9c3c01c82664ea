#pragma once

#include "app/file_stamp.h"

#include <QObject>

#include <filesystem>
#include <optional>

namespace quorvel {

class TDocumentQuestions;
class TEditorEngine;

/// The document's file: which file the text belongs to, which version of it
/// lies on disk, and the whole policy of starting anew, loading, saving and
/// dropping unsaved changes, with its questions. Every way a file reaches the
/// editor goes through here ("Öffnen", a drop, the command line, a message's
/// file, an included file), and so does every save ("Speichern", the save
/// before an assembler run or before the text is dropped).
///
/// Loading and writing throw std::runtime_error with the message for the
/// error box; the text, the modified flag and the document's file then stay
/// as they were.
class TDocumentSession : public QObject {
    Q_OBJECT
public:
    /// Why unsaved changes would be dropped; each asks its own question.
    enum class TDiscard { Opening, Closing };
    /// What became of the document.
    enum class TChange {
        /// A file was loaded (perhaps the same again), or "Neu" emptied the text.
        TextReplaced,
        /// The text was saved under another name and belongs to that file now.
        FileRenamed,
    };

    TDocumentSession(TEditorEngine& text, TDocumentQuestions& questions, QObject* parent = nullptr);

    /// The file last loaded or saved, as an absolute path; empty after
    /// "Neu" and at start.
    const std::filesystem::path& File() const { return file_; }
    /// True when `file` is the document's file, whatever its spelling.
    bool IsDocumentFile(const std::filesystem::path& file) const;

    /// "Neu": asks before dropping changes. Returns whether the document was
    /// emptied.
    bool New();
    /// "Öffnen": offers to save changes, then asks which file to load. The
    /// open dialog follows whatever the answer and the save did.
    void Open();
    /// Loads `file` without a dialog, after the offer to save changes; a
    /// save that was asked for and not done keeps the text. Returns whether
    /// the file was loaded.
    bool OpenFile(const std::filesystem::path& file);
    /// "Speichern": writes the document's file (asking first when another
    /// program changed it since), or asks for a name when there is none.
    /// Returns whether the text was written.
    bool Save();
    /// "Speichern unter": asks for a name and writes there; only a file
    /// written becomes the document's file. Returns whether it was written.
    bool SaveAs();
    /// Before a program reads the document's file: saves a modified
    /// document, asks a new one for a name. Returns whether the file holds
    /// the text.
    bool EnsureSaved();
    /// Before the text is dropped: offers to save unsaved changes. Returns
    /// false when a save was asked for and not done.
    bool ConfirmDiscard(TDiscard reason);

signals:
    void Changed(quorvel::TDocumentSession::TChange change);

private:
    void Load(const std::filesystem::path& file);
    void Write(const std::filesystem::path& file);

    TEditorEngine& text_;
    TDocumentQuestions& questions_;
    std::filesystem::path file_;
    /// That file as it was on disk when it was loaded or saved.
    std::optional<TFileStamp> stamp_;
};

} // namespace quorvel
