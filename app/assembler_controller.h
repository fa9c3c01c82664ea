#pragma once

#include "assembler_runner.h"

#include <QObject>
#include <QString>

#include <vector>

class QMainWindow;

namespace quorvel {

class TAssemblerHost;
class TMessagePane;
class TSourceEdit;

/// Assembling from the editor: saves, runs the assembler, lists its messages
/// in the pane "Meldungen", marks their lines in the editor and walks them.
class TAssemblerController : public QObject {
    Q_OBJECT
public:
    /// Adds the pane, hidden, below `window`'s editor.
    TAssemblerController(QMainWindow& window, TSourceEdit& editor, TAssemblerHost& host);

    TMessagePane& Pane() { return *pane_; }
    bool Running() const { return runner_.Running(); }

    /// "Assemblieren": nothing while a run is going on. Throws when saving fails.
    void Assemble();
    void NextMessage();
    void PreviousMessage();
    /// Goes to the message in `row`: its line in the editor, or first the
    /// offer to open its file.
    void GoToMessage(int row);

private:
    void RunFinished(const TAssemblerRun& run);
    /// Marks the lines of the messages about the document's file.
    void MarkDocumentLines();
    bool IsDocumentFile(const QString& file) const;
    void ShowLine(std::int32_t line);

    QMainWindow& window_;
    TSourceEdit& editor_;
    TAssemblerHost& host_;
    TMessagePane* pane_;
    TAssemblerRunner runner_;
    std::vector<TAssemblerMessage> messages_;
    bool paneShown_ = false;
};

} // namespace quorvel
