#pragma once

#ifndef Q_MOC_RUN
#include "editor/core/text_pos.h"
#endif

#include <QObject>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace quorvel {

class TDocumentSession;
class TSourceEdit;

/// Jumps in the source: to a line, to the definition of the name at the
/// caret (or into the file an `.include` line names), and back to where the
/// last jump started.
class TSourceNavigation : public QObject {
    Q_OBJECT
public:
    TSourceNavigation(TSourceEdit& editor, QWidget& window, TDocumentSession& document);

    /// Asks for a line number and shows that line in the middle of the view.
    void GoToLine();
    /// Goes to the definition of the name at the caret, or opens the file of
    /// the caret's `.include` line.
    void GoToDefinition();
    /// Goes back to where the last jump started.
    void GoBack();

    /// Where included files are looked up after the document's own folder.
    std::filesystem::path deviceFolder;

private:
    /// Where a jump started: the document's file (empty for none) and the caret.
    struct TJumpStart {
        std::filesystem::path file;
        TTextPos caret;
    };

    /// Moves the caret to `pos`, its line in the middle of the view, and
    /// remembers where the caret was.
    void JumpTo(TTextPos pos);
    /// Opens the file an `.include` names (code page 1252 text).
    void OpenIncludedFile(const std::string& name);
    void Tell(const QString& message);

    TSourceEdit& editor_;
    QWidget& window_;
    TDocumentSession& document_;
    std::vector<TJumpStart> jumpStarts_;
};

} // namespace quorvel
