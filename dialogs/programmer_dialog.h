#pragma once

#include "programming/avrdude_arguments.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

/// "Programmieren": asks how the chip is reached, the programmer, its port,
/// the baud rate and further options for avrdude. Only a choice avrdude can
/// be given is confirmed; what is wrong with another shows in the dialog.
class TProgrammerDialog : public QDialog {
    Q_OBJECT
public:
    /// Starts from `choice`; `ports` are offered for "Anschluss" besides it.
    TProgrammerDialog(const TProgrammerChoice& choice, const std::vector<std::string>& ports,
                      QWidget* parent);

    /// What the fields hold now.
    TProgrammerChoice Choice() const;

    /// Shows the dialog modally, starting from `choice`. On "Programmieren"
    /// `choice` takes the values given and true is returned; on "Abbrechen"
    /// it stays as it was. The caller keeps it for the next time, so the
    /// values live as long as the program runs, and no longer.
    static bool Ask(TProgrammerChoice& choice, const std::vector<std::string>& ports,
                    QWidget* parent);

    QComboBox* CB_programmer;
    QComboBox* CB_anschluss;
    QComboBox* CB_baudrate;
    QLineEdit* E_optionen;
    QLabel* L_fehler;
    QPushButton* Programmieren;
    QPushButton* Abbrechen;

private:
    void ShowError();
};

} // namespace quorvel
