// The "Programmieren" dialog on its own: its fields start from the choice
// kept from last time, a confirmed choice is kept, a cancelled one is not,
// and a choice avrdude cannot be given cannot be confirmed.
#include "dialogs/programmer_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace quorvel;

namespace {

/// Runs `answer` on the programming dialog as soon as it is shown modally.
void WhenShown(std::function<void(TProgrammerDialog&)> answer) {
    // Ask blocks in a modal loop, so the answer can only come from a timer polling every 5 ms.
    // Parenting the timer to qApp keeps it alive after this function returns.
    auto* const poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        auto* const dialog = qobject_cast<TProgrammerDialog*>(QApplication::activeModalWidget());
        // Each tick does nothing until the dialog is the active modal widget and visible.
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // The timer is stopped and queued for deletion before answering, so the answer runs only
        // once even while the event loop keeps turning.
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start();
}

// Collects the combo box entries in their order, so they can be compared as one list.
QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

class ProgrammerDialogTest : public QObject {
    Q_OBJECT

private slots:
    void TheFieldsStartFromTheChoice() {
        const TProgrammerChoice choice{"usbasp", "/dev/ttyUSB1", "19200", "-B 10"};
        const TProgrammerDialog dialog(choice, {"/dev/ttyUSB0", "/dev/ttyUSB1"}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Programmieren"));
        QStringList labels;
        const auto* const form = dialog.findChild<QFormLayout*>();
        // Reads the label of each form row in order, relying on every row having a QLabel.
        for (int row = 0; row < form->rowCount(); ++row)
            labels << qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())
                          ->text();
        QCOMPARE(labels, (QStringList{"Programmer", "Anschluss", "Baudrate", "Weitere Optionen"}));
        QCOMPARE(dialog.Choice(), choice);
        // The chosen port comes first and is not listed twice among the offered ones.
        QCOMPARE(Items(*dialog.CB_anschluss), (QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0"}));
        QVERIFY(dialog.Programmieren->isEnabled());
        QVERIFY(dialog.L_fehler->isHidden());
    }

    void AConfirmedChoiceIsKeptACancelledOneIsNot() {
        TProgrammerChoice choice{"arduino", "", "", ""};
        WhenShown([](TProgrammerDialog& dialog) {
            dialog.CB_anschluss->setCurrentText(QStringLiteral("/dev/ttyACM0"));
            dialog.CB_baudrate->setCurrentText(QStringLiteral("115200"));
            // On confirm, the surrounding spaces are expected to be dropped while the quoted
            // argument inside stays as typed.
            dialog.E_optionen->setText(QStringLiteral("  -x 'a b'  "));
            dialog.Programmieren->click();
        });
        // Ask returns true on confirm and writes the fields into choice. Here no ports are
        // offered.
        QVERIFY(TProgrammerDialog::Ask(choice, {}, nullptr));
        QCOMPARE(choice, (TProgrammerChoice{"arduino", "/dev/ttyACM0", "115200", "-x 'a b'"}));

        TProgrammerChoice shown;
        WhenShown([&shown](TProgrammerDialog& dialog) {
            // Records what the dialog showed, to check that it started from the choice kept by the
            // first Ask.
            shown = dialog.Choice();
            dialog.CB_programmer->setCurrentText(QStringLiteral("usbasp"));
            dialog.Abbrechen->click();
        });
        // Cancelling returns false and leaves choice untouched, even though the programmer field
        // was changed.
        QVERIFY(!TProgrammerDialog::Ask(choice, {}, nullptr));
        QCOMPARE(shown, choice);
        QCOMPARE(choice.programmer, std::string("arduino"));
    }

    void AChoiceAvrdudeCannotTakeIsNotConfirmed() {
        TProgrammerDialog dialog({"arduino", "", "", ""}, {}, nullptr);
        // The dialog is shown so that the visibility checks on it and on the error label are
        // meaningful.
        dialog.show();
        dialog.E_optionen->setText(QStringLiteral("-v | tee log"));
        QVERIFY(!dialog.Programmieren->isEnabled());
        QVERIFY(dialog.L_fehler->isVisible());
        // The error quotes the rejected character in German quotation marks.
        QVERIFY(dialog.L_fehler->text().contains(QStringLiteral("\u201E|\u201C")));
        dialog.Programmieren->click();
        // Clicking the disabled button does not close the dialog.
        QVERIFY(dialog.isVisible());

        dialog.E_optionen->clear();
        // A baud rate that is not a number also blocks confirming.
        dialog.CB_baudrate->setCurrentText(QStringLiteral("schnell"));
        QVERIFY(!dialog.Programmieren->isEnabled());
        QVERIFY(dialog.L_fehler->text().contains(QStringLiteral("Baudrate")));

        dialog.CB_baudrate->setCurrentText(QStringLiteral("57600"));
        QVERIFY(dialog.Programmieren->isEnabled());
        QVERIFY(dialog.L_fehler->isHidden());
        dialog.Programmieren->click();
        // With every field valid again, the click accepts the dialog.
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
    }
};

QTEST_MAIN(ProgrammerDialogTest)
#include "programmer_dialog_test.moc"
