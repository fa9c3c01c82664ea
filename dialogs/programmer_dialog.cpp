/*
 * Shows a TProgrammerChoice (programmer, port, baud rate, extra options) in editable fields. Each
 * edit rebuilds the trimmed choice and runs ChoiceError on it. A non-empty error is shown in red
 * and disables Programmieren. Ask runs the dialog modally and writes the edited choice back only
 * on acceptance.
 */
#include "programmer_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// avrdude's names of the programmers met most often; any other can be typed.
const char* const kProgrammers[] = {"arduino", "usbasp", "avrisp2",      "stk500v2",   "usbtiny",
                                    "avr109",  "wiring", "atmelice_isp", "dragon_isp", "jtag2isp"};
// The speeds serial bootloaders use; empty keeps the programmer's own.
const char* const kBaudRates[] = {"", "115200", "57600", "38400", "19200", "9600"};

// fromStdString reads the bytes as UTF-8, the inverse of ToUtf8 apart from trimming.
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Trims, so " usbasp " becomes "usbasp"; every value in Choice passes through here, so ChoiceError
// and the caller see trimmed text.
std::string ToUtf8(const QString& text) {
    return text.trimmed().toStdString();
}

// NoInsert keeps Enter from adding the typed text to the list.
QComboBox* EditableCombo(const QString& name, QWidget* parent) {
    auto* const combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Adds only texts the list lacks, so the saved port and the detected ports appear once each. For
// example, saved "COM3" with ports {"COM3", "COM4"} gives COM3, COM4. An empty saved port adds an
// empty first entry.
void Offer(QComboBox& combo, const QString& value) {
    if (combo.findText(value) < 0)
        combo.addItem(value);
}

} // namespace

TProgrammerDialog::TProgrammerDialog(const TProgrammerChoice& choice,
                                     const std::vector<std::string>& ports, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ProgrammerDialog"));
    setWindowTitle(QStringLiteral("Programmieren"));

    CB_programmer = EditableCombo(QStringLiteral("CB_programmer"), this);
    for (const char* programmer : kProgrammers)
        CB_programmer->addItem(QString::fromLatin1(programmer));
    CB_anschluss = EditableCombo(QStringLiteral("CB_anschluss"), this);
    // The saved port goes first, so it stays on offer even when it is not among the detected
    // ports.
    Offer(*CB_anschluss, FromUtf8(choice.port));
    for (const std::string& port : ports)
        Offer(*CB_anschluss, FromUtf8(port));
    CB_anschluss->lineEdit()->setPlaceholderText(QStringLiteral("Voreinstellung des Programmers"));
    CB_baudrate = EditableCombo(QStringLiteral("CB_baudrate"), this);
    for (const char* rate : kBaudRates)
        CB_baudrate->addItem(QString::fromLatin1(rate));
    CB_baudrate->lineEdit()->setPlaceholderText(QStringLiteral("Voreinstellung des Programmers"));
    E_optionen = new QLineEdit(this);
    E_optionen->setObjectName(QStringLiteral("E_optionen"));
    E_optionen->setPlaceholderText(QStringLiteral("z.\u00A0B. -B 125kHz"));

    // Set after the lists are filled, because adding the first item to an empty editable box
    // selects it and would overwrite the text. A saved value missing from the list is still shown
    // as typed.
    CB_programmer->setCurrentText(FromUtf8(choice.programmer));
    CB_anschluss->setCurrentText(FromUtf8(choice.port));
    CB_baudrate->setCurrentText(FromUtf8(choice.baudRate));
    E_optionen->setText(FromUtf8(choice.extraOptions));

    L_fehler = new QLabel(this);
    L_fehler->setObjectName(QStringLiteral("L_fehler"));
    L_fehler->setWordWrap(true);
    L_fehler->setStyleSheet(QStringLiteral("color: #b00000"));
    Programmieren = new QPushButton(QStringLiteral("Programmieren"), this);
    Programmieren->setObjectName(QStringLiteral("Programmieren"));
    Programmieren->setDefault(true);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));

    auto* const fields = new QFormLayout;
    fields->addRow(QStringLiteral("Programmer"), CB_programmer);
    fields->addRow(QStringLiteral("Anschluss"), CB_anschluss);
    fields->addRow(QStringLiteral("Baudrate"), CB_baudrate);
    fields->addRow(QStringLiteral("Weitere Optionen"), E_optionen);
    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Programmieren);
    buttons->addWidget(Abbrechen);
    auto* const layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(L_fehler);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Connected after the initial values are in place, so filling the fields does not run the
    // check; the explicit call at the end makes the first one.
    for (QComboBox* combo : {CB_programmer, CB_anschluss, CB_baudrate})
        connect(combo, &QComboBox::currentTextChanged, this, &TProgrammerDialog::ShowError);
    connect(E_optionen, &QLineEdit::textChanged, this, &TProgrammerDialog::ShowError);
    // Checked again at the click, so acceptance never depends on the button's enabled state alone.
    connect(Programmieren, &QPushButton::clicked, this, [this] {
        if (ChoiceError(Choice()).empty())
            accept();
    });
    connect(Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    ShowError();
}

TProgrammerChoice TProgrammerDialog::Choice() const {
    return {ToUtf8(CB_programmer->currentText()), ToUtf8(CB_anschluss->currentText()),
            ToUtf8(CB_baudrate->currentText()), ToUtf8(E_optionen->text())};
}

void TProgrammerDialog::ShowError() {
    const std::string error = ChoiceError(Choice());
    L_fehler->setText(FromUtf8(error));
    L_fehler->setVisible(!error.empty());
    Programmieren->setEnabled(error.empty());
}

bool TProgrammerDialog::Ask(TProgrammerChoice& choice, const std::vector<std::string>& ports,
                            QWidget* parent) {
    // `choice` is both input and output; on cancel it keeps its old value.
    TProgrammerDialog dialog(choice, ports, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

} // namespace quorvel
