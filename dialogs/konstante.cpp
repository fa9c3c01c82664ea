/*
 * Builds a top-level window with absolute positions and sizes and no layouts, holding a name
 * field, a value field and an editable type box. OK hands the three texts unchanged to the
 * TConstantTarget and hides the window. Abbrechen only hides it. Nothing clears the fields.
 */
#include "konstante.h"

#include "form_style.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvel {

namespace {

// adjustSize measures the caption in the inherited form font. Labels are therefore made only after
// the window's font is set, or they would be sized for the default font.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QPoint position, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->move(position);
    label->adjustSize();
    label->setBuddy(buddy);
    return label;
}

// `bounds` is relative to the parent, here the group box, not the window.
QLineEdit* MakeField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                     QRect bounds) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setGeometry(bounds);
    return field;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption,
                        QRect bounds) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setGeometry(bounds);
    // Neither button is a default one: Enter and Escape must not press them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

Tneu_konstante::Tneu_konstante(TConstantTarget& mainWindow)
    : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("neu_konstante"));
    setWindowTitle(QStringLiteral("Konstante"));
    setAccessibleName(QStringLiteral("Konstante"));
    move(487, 157);
    resize(282, 195);
    // The positions below are fixed pixel places laid out for this 11-pixel font, so it must be
    // set before the children are made and measured.
    setFont(FormFont());
    SetBackground(*this, MenuColour());
    // Closing the main window ends the program even while this one is shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    GroupBox1 = new QGroupBox(QStringLiteral("Neue Konstante"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 257, 121);

    E_konstantenname = MakeField(GroupBox1, QStringLiteral("E_konstantenname"),
                                 QStringLiteral("Name der Konstante"), {120, 20, 121, 21});
    E_konstantenwert = MakeField(GroupBox1, QStringLiteral("E_konstantenwert"),
                                 QStringLiteral("Wert der Konstante"), {120, 52, 121, 21});

    CB_konstantentyp = new QComboBox(GroupBox1);
    CB_konstantentyp->setObjectName(QStringLiteral("CB_konstantentyp"));
    CB_konstantentyp->setAccessibleName(QStringLiteral("Typ"));
    // Editable, so a base outside the three listed can be typed. Index -1 starts with an empty
    // text, so no base is preselected.
    CB_konstantentyp->setEditable(true);
    CB_konstantentyp->addItems(
        {QStringLiteral("bin"), QStringLiteral("hex"), QStringLiteral("dez")});
    // The type text is compared exactly, so what the user types stays as typed:
    // no completion, and Enter does not add the text to the list.
    CB_konstantentyp->setCompleter(nullptr);
    CB_konstantentyp->setInsertPolicy(QComboBox::NoInsert);
    CB_konstantentyp->setCurrentIndex(-1);
    CB_konstantentyp->setGeometry(120, 84, 57, 21);

    Label2 =
        MakeLabel(GroupBox1, QStringLiteral("Name der Konstante:"), {16, 24}, E_konstantenname);
    Label3 =
        MakeLabel(GroupBox1, QStringLiteral("Wert der Konstante:"), {20, 56}, E_konstantenwert);
    Label1 = MakeLabel(GroupBox1, QStringLiteral("Typ:"), {92, 88}, CB_konstantentyp);

    // Unlike the fields, the buttons sit on the window itself, below the group box, which ends at
    // y = 129.
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("OK"), {8, 136, 75, 25});
    Button2 =
        MakeButton(this, QStringLiteral("Button2"), QStringLiteral("Abbrechen"), {88, 136, 75, 25});
    connect(Button1, &QPushButton::clicked, this, &Tneu_konstante::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tneu_konstante::Button2Click);

    // The chain names every input in reading order, so Tab runs from name to value to type to OK
    // to Abbrechen.
    setTabOrder(E_konstantenname, E_konstantenwert);
    setTabOrder(E_konstantenwert, CB_konstantentyp);
    setTabOrder(CB_konstantentyp, Button1);
    setTabOrder(Button1, Button2);
}

void Tneu_konstante::ShowNonModal() {
    show();
    raise();
    activateWindow();
}

// The texts are passed untrimmed and unchecked; an empty name, value or type is appended as it is.
// Hiding instead of closing keeps the widget and its texts.
void Tneu_konstante::Button1Click() {
    mainWindow_.AppendConstant(E_konstantenname->text(), E_konstantenwert->text(),
                               CB_konstantentyp->currentText());
    hide();
}

void Tneu_konstante::Button2Click() {
    hide();
}

} // namespace quorvel
