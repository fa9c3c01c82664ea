// The toolkit's own texts in German: for which systems, that its dialogs and
// buttons then speak German, and that a machine without the translations runs
// in English and says nothing about it. (The suites of the window's own texts
// run a second time with the translations installed.)
#include "gui_test_support.h"

#include "app/system_translations.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <array>
#include <memory>
#include <utility>

using namespace quorvel;

namespace {

// Reads the Cancel button's text from a freshly built button box, so it shows whatever translators
// the application holds at that moment; the tests compare it with "Cancel" or "Abbrechen".
QString CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// Finds a label by its object name among all of the dialog's children. A missing label gives an
// empty string, so the comparison fails instead of the test crashing.
QString LabelText(const QWidget& dialog, const char* name) {
    const auto* const label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label != nullptr ? label->text() : QString();
}

// Collects the text of every push button below the dialog. It is used only for a contains check,
// so the order findChildren returns does not matter.
QStringList ButtonTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

/// Sets the three locale variables for its lifetime; a null value unsets one.
class TLocaleVariables {
public:
    // For each of the three variables it first records whether the variable was set and its value,
    // then sets or unsets it. The destructor can therefore restore even a variable that was set to
    // an empty value.
    TLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
        const std::array<const char*, 3> values = {lcAll, lcMessages, lang};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            saved_[i] = {qEnvironmentVariableIsSet(kNames[i]), qgetenv(kNames[i])};
            if (values[i] != nullptr)
                qputenv(kNames[i], values[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    TLocaleVariables(const TLocaleVariables&) = delete;
    TLocaleVariables& operator=(const TLocaleVariables&) = delete;
    // Restores each variable to its recorded state: set again with its old value, or unset if it
    // was not set before.
    ~TLocaleVariables() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i].first)
                qputenv(kNames[i], saved_[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }

private:
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::pair<bool, QByteArray>, 3> saved_;
};

// Messages caught by KeepMessage while it is the installed handler; cleared just before use.
QStringList gMessages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    gMessages << message;
}

} // namespace

class SystemTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and deletes every translator that is a child of the
    // application. A German install in one test therefore cannot leak into the next, and the test
    // that expects no translator relies on this.
    void cleanup() { qDeleteAll(qApp->findChildren<QTranslator*>()); }

    // Each row pairs a locale string with whether German texts are wanted. An empty, C, C.UTF-8 or
    // POSIX locale counts as German, as does any "de" language code with or without territory and
    // modifier. "dz_BT" and "dee_XX" show that a shared first letter or a longer code beginning
    // with "de" does not count.
    void GermanForAGermanSystemOrOneWithoutLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("german");
        QTest::newRow("unset") << "" << true;
        QTest::newRow("C") << "C" << true;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << true;
        QTest::newRow("POSIX") << "POSIX" << true;
        QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << true;
        QTest::newRow("de alone") << "de" << true;
        QTest::newRow("de_AT@euro") << "de_AT@euro" << true;
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << false;
        QTest::newRow("fr_CH") << "fr_CH" << false;
        QTest::newRow("Dzongkha, not German") << "dz_BT" << false;
        QTest::newRow("a longer code that begins with de") << "dee_XX" << false;
    }

    void GermanForAGermanSystemOrOneWithoutLanguage() {
        QFETCH(QString, locale);
        QFETCH(bool, german);
        QCOMPARE(WantsGermanSystemTexts(locale.toStdString()), german);
    }

    // Each block sets the three variables, checks, and restores them at its end. LC_ALL wins when
    // set. An empty LC_ALL is passed over for LC_MESSAGES. With both unset, LANG is used. When
    // only an empty value is set, the result is empty.
    void TheMessagesLocaleIsTheFirstVariableSet() {
        {
            const TLocaleVariables set("fr_FR.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8");
            QCOMPARE(MessagesLocale(), std::string("fr_FR.UTF-8"));
        }
        {
            const TLocaleVariables set("", "de_DE.UTF-8", "en_GB.UTF-8");
            QCOMPARE(MessagesLocale(), std::string("de_DE.UTF-8"));
        }
        {
            const TLocaleVariables set(nullptr, nullptr, "en_GB.UTF-8");
            QCOMPARE(MessagesLocale(), std::string("en_GB.UTF-8"));
        }
        {
            const TLocaleVariables set(nullptr, "", nullptr);
            QCOMPARE(MessagesLocale(), std::string());
        }
    }

    // Installs from an empty scratch folder while a catching handler is active. The previous
    // handler is restored before any assertion, so a failure cannot leave KeepMessage installed.
    // The test expects a false result, no logged message, no translator child and English button
    // text.
    void WithoutTheTranslationsTheToolkitStaysEnglishAndSaysNothing() {
        const test::TScratchFolder empty;
        gMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
        const bool installed = InstallGermanSystemTexts(*qApp, empty.File({}));
        qInstallMessageHandler(previous);
        QVERIFY(!installed);
        QCOMPARE(gMessages, QStringList());
        QVERIFY(qApp->findChildren<QTranslator*>().isEmpty());
        QCOMPARE(CancelText(), QStringLiteral("Cancel"));
    }

    // Skips unless the toolkit's German catalogue lies in its translations folder. Otherwise it
    // installs from there and checks a button box, a save dialog and a print dialog. The dialogs
    // are constructed after the install, so their texts come from the German catalogue.
    void OnceInstalledTheToolkitsDialogsSpeakGerman() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm")))
            QSKIP("the toolkit's German translations (Debian package qt6-translations-l10n) "
                  "are not installed");
        QVERIFY(InstallGermanSystemTexts(*qApp, folder));

        QCOMPARE(CancelText(), QStringLiteral("Abbrechen"));
        QFileDialog save;
        save.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(save.windowTitle(), QStringLiteral("Speichern unter"));
        QCOMPARE(LabelText(save, "lookInLabel"), QStringLiteral("Suchen in:"));
        QCOMPARE(LabelText(save, "fileTypeLabel"), QStringLiteral("Dateien des Typs:"));
        QVERIFY(ButtonTexts(save).contains(QStringLiteral("Abbrechen")));
        QPrinter printer;
        const QPrintDialog print(&printer);
        QCOMPARE(print.windowTitle(), QStringLiteral("Drucken"));
    }
};

QUORVEL_GUI_TEST_MAIN(SystemTextsTest)
#include "system_texts_test.moc"
