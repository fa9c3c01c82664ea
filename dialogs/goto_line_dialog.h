#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

/// The "Gehe zu Zeile" dialog: says where the caret is and how many lines
/// there are, and asks for a line number from 1 to the document's line count;
/// only such a number can be confirmed.
class TGotoLineDialog : public QDialog {
    Q_OBJECT
public:
    /// `current` is preselected; both numbers count from 1.
    TGotoLineDialog(int current, int count, QWidget* parent);

    /// Shows the dialog modally; the chosen line number, or none on cancel.
    static std::optional<int> Ask(int current, int count, QWidget* parent);

    QLabel* L_aktuell;
    QLabel* Label1;
    QLineEdit* E_zeile;
    QPushButton* OK;
    QPushButton* Abbrechen;

private:
    void UpdateButtons();
};

} // namespace quorvel
