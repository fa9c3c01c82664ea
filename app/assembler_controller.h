#pragma once

#include "assembler_runner.h"

#include <QObject>

#include <cstdint>

class QMainWindow;

namespace quorvel {

class TDocumentSession;
class TMessageList;
class TMessageMarks;
class TMessagePane;
class TSourceEdit;

/// Assembling from the editor: saves, runs the assembler, puts its messages
/// into the message list (which the pane "Meldungen" shows and the gutter
/// marks are made from) and walks them.
class TAssemblerController : public QObject {
    Q_OBJECT
public:
    /// Adds the pane, hidden, below `window`'s editor.
    TAssemblerController(QMainWindow& window, TSourceEdit& editor, TDocumentSession& document);

    TMessageList& Messages() { return *messages_; }
    TMessagePane& Pane() { return *pane_; }
    bool Running() const { return runner_.Running(); }

    /// "Assemblieren": nothing while a run is going on. Throws when saving fails.
    void Assemble();
    void NextMessage();
    void PreviousMessage();
    /// Goes to the message `id`: its line in the editor, or first the offer
    /// to open its file.
    void GoToMessage(int id);

private:
    void RunFinished(const TAssemblerRun& run);
    void ShowLine(std::int32_t line);

    QMainWindow& window_;
    TSourceEdit& editor_;
    TDocumentSession& document_;
    TMessageList* messages_;
    TMessageMarks* marks_;
    TMessagePane* pane_;
    TAssemblerRunner runner_;
    bool paneShown_ = false;
};

} // namespace quorvel
