#pragma once

#include <QString>

namespace quorvel {

/// What assembling needs from the main window: the document's file, saving
/// it first and opening another file that a message is about.
class TAssemblerHost {
public:
    /// The document's file; empty for a new document.
    virtual QString DocumentFile() const = 0;
    /// Makes the document's file hold the text: saves a modified document,
    /// asks for a name for a new one. Returns false when the user cancelled;
    /// throws when writing fails.
    virtual bool SaveBeforeAssembling() = 0;
    /// Loads `fileName` into the editor after the unsaved-changes prompt of
    /// opening. Returns whether it was loaded; throws when reading fails.
    virtual bool OpenMessageFile(const QString& fileName) = 0;

protected:
    ~TAssemblerHost() = default;
};

} // namespace quorvel
