/*
 * Runs the search dialog's commands against a shared TSearchSession. Each command goes the same
 * way: Request turns the fields into a TSearchRequest in code page 1252, the matching session call
 * runs, and ShowMessage passes the session's last message to Report. Buttons and the F3 shortcuts
 * feed FindNext, ReplaceNext and ReplaceEveryMatch. When a field holds a character outside code
 * page 1252, the session is never called. The replacing buttons follow CanReplace only as of the
 * latest UpdateButtons call, and the constructor makes the first one.
 */
#include "find_dialog.h"

#include "editor/widget/cp1252_text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <memory>

namespace quorvel {

namespace {

const QString kTitle = QStringLiteral("Suchen");

// With autoDefault off, a focused button does not take over Enter, so Enter always reaches the one
// default button, Weitersuchen.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* const button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeField(QWidget* parent, const QString& objectName) {
    auto* const field = new QLineEdit(parent);
    field->setObjectName(objectName);
    return field;
}

} // namespace

TFindDialog::TFindDialog(TSearchSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(kTitle);
    // Non-modal, so the user can keep working in the main window between searches.
    setModal(false);
    // Closing the main window ends the program even while this one is shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    E_suchen = MakeField(this, QStringLiteral("E_suchen"));
    E_ersetzen = MakeField(this, QStringLiteral("E_ersetzen"));
    auto* const searchLabel = new QLabel(QStringLiteral("Suchen nach:"), this);
    searchLabel->setBuddy(E_suchen);
    auto* const replaceLabel = new QLabel(QStringLiteral("Ersetzen durch:"), this);
    replaceLabel->setBuddy(E_ersetzen);

    GrossKlein = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung beachten"), this);
    GrossKlein->setObjectName(QStringLiteral("GrossKlein"));
    GanzeWoerter = new QCheckBox(QStringLiteral("Nur ganze Wörter"), this);
    GanzeWoerter->setObjectName(QStringLiteral("GanzeWoerter"));
    auto* const direction = new QGroupBox(QStringLiteral("Richtung"), this);
    Vorwaerts = new QRadioButton(QStringLiteral("Vorwärts"), direction);
    Vorwaerts->setObjectName(QStringLiteral("Vorwaerts"));
    Rueckwaerts = new QRadioButton(QStringLiteral("Rückwärts"), direction);
    Rueckwaerts->setObjectName(QStringLiteral("Rueckwaerts"));
    Vorwaerts->setChecked(true);
    auto* const directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(Vorwaerts);
    directionLayout->addWidget(Rueckwaerts);

    Weitersuchen = MakeButton(this, QStringLiteral("Weitersuchen"), QStringLiteral("Weitersuchen"));
    Weitersuchen->setDefault(true);
    Ersetzen = MakeButton(this, QStringLiteral("Ersetzen"), QStringLiteral("Ersetzen"));
    AlleErsetzen =
        MakeButton(this, QStringLiteral("AlleErsetzen"), QStringLiteral("Alle ersetzen"));
    Schliessen = MakeButton(this, QStringLiteral("Schliessen"), QStringLiteral("Schließen"));
    Meldung = new QLabel(this);
    Meldung->setObjectName(QStringLiteral("Meldung"));
    // A message wraps within the dialog's width instead of widening it.
    Meldung->setWordWrap(true);
    Meldung->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* const fields = new QGridLayout;
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(E_suchen, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(E_ersetzen, 1, 1);
    fields->addWidget(GrossKlein, 2, 0, 1, 2);
    fields->addWidget(GanzeWoerter, 3, 0, 1, 2);
    fields->addWidget(direction, 4, 0, 1, 2);
    auto* const buttons = new QVBoxLayout;
    // The stretch added after the buttons keeps them together at the top of their column.
    for (QPushButton* button : {Weitersuchen, Ersetzen, AlleErsetzen, Schliessen})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* const columns = new QHBoxLayout;
    // Stretch factor 1 gives the field column all extra width, so the fields grow when the dialog
    // is widened.
    columns->addLayout(fields, 1);
    columns->addLayout(buttons);
    auto* const layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(Meldung);

    connect(Weitersuchen, &QPushButton::clicked, this, &TFindDialog::FindNext);
    connect(Ersetzen, &QPushButton::clicked, this, &TFindDialog::ReplaceNext);
    connect(AlleErsetzen, &QPushButton::clicked, this, &TFindDialog::ReplaceEveryMatch);
    connect(Schliessen, &QPushButton::clicked, this, &QDialog::hide);
    // The keys of the window's entries work here too.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &TFindDialog::FindNext);
    // Shift+F3 always searches backwards, whatever the radio buttons say; plain F3 follows them
    // through FindNext.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { Find(true); });
    UpdateButtons();
}

void TFindDialog::UpdateButtons() {
    // Replacing changes the text: only in Experten-Modus.
    const bool editable = session_.CanReplace();
    Ersetzen->setEnabled(editable);
    AlleErsetzen->setEnabled(editable);
}

void TFindDialog::OpenOrFindNext() {
    if (isVisible()) {
        FindNext();
        return;
    }
    // The offered text arrives as code page 1252 bytes and is decoded for the field; selecting all
    // of it lets the first keystroke replace it. The old message is cleared so it does not seem to
    // belong to the new search.
    E_suchen->setText(Cp1252ToQString(session_.OfferedText()));
    E_suchen->selectAll();
    Meldung->clear();
    show();
    raise();
    activateWindow();
    E_suchen->setFocus();
}

void TFindDialog::FindNext() {
    Find(Rueckwaerts->isChecked());
}

// The search text is checked before the replacement, so when both hold a bad character only the
// search field's is reported. Without a replacement the empty QString passes the check and becomes
// empty bytes. The refusal is urgent, so a hidden dialog shows it in a box.
std::optional<TSearchRequest> TFindDialog::Request(bool withReplacement) {
    const QString text = E_suchen->text();
    const QString replacement = withReplacement ? E_ersetzen->text() : QString();
    for (const QString& field : {text, replacement}) {
        if (const std::optional<QString> outside = CharOutsideCp1252(field)) {
            Report(QStringLiteral("Das Zeichen „%1“ kommt im Zeichensatz der Datei (Codepage "
                                  "1252) nicht vor und kann weder gesucht noch eingesetzt "
                                  "werden.")
                       .arg(*outside),
                   true);
            return std::nullopt;
        }
    }
    return TSearchRequest{QStringToCp1252(text),
                          {GrossKlein->isChecked(), GanzeWoerter->isChecked()},
                          QStringToCp1252(replacement)};
}

// On a refused request the session is not called, so the message shown is the refusal from Report
// and not a stale session message.
void TFindDialog::Find(bool backwards) {
    if (const std::optional<TSearchRequest> request = Request(false)) {
        session_.Find(*request, backwards);
        ShowMessage();
    }
}

void TFindDialog::ReplaceNext() {
    if (const std::optional<TSearchRequest> request = Request(true)) {
        // Unlike Shift+F3, replacing has no shortcut of its own, so its direction always comes
        // from the radio buttons.
        session_.ReplaceNext(*request, Rueckwaerts->isChecked());
        ShowMessage();
    }
}

void TFindDialog::ReplaceEveryMatch() {
    const std::optional<TSearchRequest> request = Request(true);
    if (!request)
        return;
    // Shown once a replacement proves long; modal, so that nothing else
    // changes the text while the events it needs are handled.
    std::unique_ptr<QProgressDialog> progress;
    // `passed` is scaled onto 0..kSteps, for example 0.25 becomes 250. Using 1000 steps keeps the
    // bar smooth without floating-point progress values.
    constexpr int kSteps = 1000;
    session_.ReplaceAll(*request, [&](double passed) {
        // Created lazily on the first callback, so a replacement that never reports progress shows
        // no dialog. A minimum duration of 0 shows it at once, and autoClose off keeps it from
        // hiding when it reaches the maximum. The unique_ptr destroys it when the method returns.
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(
                QStringLiteral("Alle ersetzen …"), QStringLiteral("Abbrechen"), 0, kSteps, this);
            progress->setObjectName(QStringLiteral("ErsetzenFortschritt"));
            progress->setWindowTitle(kTitle);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->show();
        }
        progress->setValue(static_cast<int>(passed * kSteps));
        // Without processing events the dialog would neither paint nor see a click on Abbrechen,
        // so wasCanceled would stay false. The callback answers false once it has been pressed.
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    });
    ShowMessage();
}

void TFindDialog::ShowMessage() {
    const TSearchMessage& message = session_.Message();
    // The session's text is std::string, which fromStdString reads as UTF-8.
    Report(QString::fromStdString(message.text), message.urgent);
}

void TFindDialog::Report(const QString& message, bool urgent) {
    Meldung->setText(message);
    // While the dialog is shown, the label is enough. A box appears only when the dialog is hidden
    // and the message is urgent and not empty, so clearing with an empty message never opens one.
    if (!isVisible() && urgent && !message.isEmpty())
        QMessageBox::information(parentWidget(), kTitle, message);
}

} // namespace quorvel
