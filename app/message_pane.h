#pragma once

#include <QDockWidget>
#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace quorvel {

class TMessageList;

/// The dock "Meldungen": the message list, one row each (kind, file, line,
/// text), the assembler's full output in "Ausgabe", a status line and
/// "Abbrechen" for a run that is going on. Rows are told apart by their ids
/// (TMessageList::kIdRole), so the view may show them in any order.
class TMessagePane : public QDockWidget {
    Q_OBJECT
public:
    explicit TMessagePane(TMessageList& messages, QWidget* parent = nullptr);

    /// Empties the output and shows "Assembliere <Datei> ...".
    void StartRun(const QString& fileName);
    void AppendOutput(const QString& text);
    /// Shows `summary` as the status and at the end of the output.
    void FinishRun(const QString& summary);

    /// Chooses the row after (`step` 1) or before (-1) the chosen one in the
    /// order shown, from the last to the first and back; without a chosen
    /// row, the first (or the last). Returns its id; none without rows.
    std::optional<int> ChooseNext(int step);

    int RowCount() const;
    /// The chosen row in the order shown, or -1.
    int CurrentRow() const;
    void SelectRow(int row);
    QString StatusText() const;

    QTreeView* Rows() const { return rows_; }
    QPlainTextEdit* Output() const { return output_; }
    QPushButton* CancelButton() const { return cancel_; }

signals:
    /// The row with `id` was activated (double-click or Enter).
    void RowActivated(int id);
    void CancelRequested();

private:
    QLabel* status_;
    QPushButton* cancel_;
    QTabWidget* tabs_;
    QTreeView* rows_;
    QPlainTextEdit* output_;
};

} // namespace quorvel
