#include "goto_line_dialog.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

TGotoLineDialog::TGotoLineDialog(int current, int count, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(QStringLiteral("Gehe zu Zeile"));
    L_aktuell = new QLabel(
        QStringLiteral("Aktuelle Zeile: %1, letzte Zeile: %2").arg(current).arg(count), this);
    L_aktuell->setObjectName(QStringLiteral("L_aktuell"));
    Label1 = new QLabel(QStringLiteral("Zeilennummer (1 bis %1):").arg(count), this);
    E_zeile = new QLineEdit(QString::number(current), this);
    E_zeile->setObjectName(QStringLiteral("E_zeile"));
    // Digits only: a group separator of the user's language would pass the
    // validator and then not be read as part of the number.
    QLocale digitsOnly = QLocale::c();
    digitsOnly.setNumberOptions(QLocale::RejectGroupSeparator);
    auto* const validator = new QIntValidator(1, count, E_zeile);
    validator->setLocale(digitsOnly);
    E_zeile->setValidator(validator);
    E_zeile->selectAll();
    Label1->setBuddy(E_zeile);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Abbrechen);
    auto* const layout = new QVBoxLayout(this);
    layout->addWidget(L_aktuell);
    layout->addWidget(Label1);
    layout->addWidget(E_zeile);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, [this] {
        if (E_zeile->hasAcceptableInput())
            accept();
    });
    connect(Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(E_zeile, &QLineEdit::textChanged, this, &TGotoLineDialog::UpdateButtons);
    UpdateButtons();
}

void TGotoLineDialog::UpdateButtons() {
    // The validator lets a number that is still being typed stand (an empty
    // field, or one above the count that deleting can bring back into range),
    // but only a number in range can be confirmed.
    OK->setEnabled(E_zeile->hasAcceptableInput());
}

std::optional<int> TGotoLineDialog::Ask(int current, int count, QWidget* parent) {
    TGotoLineDialog dialog(current, count, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.E_zeile->text().toInt();
}

} // namespace quorvel
