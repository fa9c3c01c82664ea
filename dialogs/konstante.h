#pragma once

#include "constant_target.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

/// The constant dialog: collects a constant's name, value and number base and
/// has the main window append the definition line. A non-modal window that is
/// built hidden at start-up and only ever hidden again, so its fields keep
/// their texts between uses.
class Tneu_konstante : public QWidget {
    Q_OBJECT
public:
    explicit Tneu_konstante(TConstantTarget& mainWindow);

    /// Shows the dialog non-modally, or brings it forward when it is shown.
    void ShowNonModal();

    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* E_konstantenname;
    QLabel* Label3;
    QLineEdit* E_konstantenwert;
    QLabel* Label1;
    QComboBox* CB_konstantentyp;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void Button1Click();
    void Button2Click();

    TConstantTarget& mainWindow_;
};

} // namespace quorvel
