#pragma once

#include "assembly/assembler_output.h"

#include <QDockWidget>
#include <QString>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace quorvel {

/// The dock "Meldungen": the assembler's errors and warnings, one row each
/// (kind, file, line, text), the full output in "Ausgabe", a status line and
/// "Abbrechen" for a run that is going on.
class TMessagePane : public QDockWidget {
    Q_OBJECT
public:
    explicit TMessagePane(QWidget* parent = nullptr);

    /// Empties rows and output and shows "Assembliere <Datei> ...".
    void StartRun(const QString& fileName);
    void AppendOutput(const QString& text);
    /// Lists `messages`; the file column shows each file's name only.
    void SetMessages(const std::vector<TAssemblerMessage>& messages);
    /// Shows `summary` as the status and at the end of the output.
    void FinishRun(const QString& summary);

    int RowCount() const;
    /// The selected row, or -1.
    int CurrentRow() const;
    void SelectRow(int row);
    QString StatusText() const;

    QTreeWidget* Rows() const { return rows_; }
    QPlainTextEdit* Output() const { return output_; }
    QPushButton* CancelButton() const { return cancel_; }

signals:
    /// A row was activated (double-click or Enter).
    void RowActivated(int row);
    void CancelRequested();

private:
    QLabel* status_;
    QPushButton* cancel_;
    QTabWidget* tabs_;
    QTreeWidget* rows_;
    QPlainTextEdit* output_;
};

} // namespace quorvel
