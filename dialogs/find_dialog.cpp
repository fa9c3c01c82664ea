#include "find_dialog.h"

#include "editor/core/text_replace.h"
#include "editor/core/text_search.h"
#include "editor/widget/cp1252_text.h"
#include "editor/widget/source_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace quorvel {

namespace {

const QString kTitle = QStringLiteral("Suchen");
const QString kLineBreakRefused =
    QStringLiteral("Der Text darf keinen Zeilenumbruch enthalten: Treffer reichen nie über eine "
                   "Zeile hinaus.");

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

TFindDialog::TFindDialog(TSourceEdit& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(kTitle);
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

    auto* const fields = new QGridLayout;
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(E_suchen, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(E_ersetzen, 1, 1);
    fields->addWidget(GrossKlein, 2, 0, 1, 2);
    fields->addWidget(GanzeWoerter, 3, 0, 1, 2);
    fields->addWidget(direction, 4, 0, 1, 2);
    auto* const buttons = new QVBoxLayout;
    for (QPushButton* button : {Weitersuchen, Ersetzen, AlleErsetzen, Schliessen})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* const columns = new QHBoxLayout;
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
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { Find(true); });
    connect(&editor_, &TSourceEdit::StateChanged, this, &TFindDialog::UpdateButtons);
    UpdateButtons();
}

void TFindDialog::UpdateButtons() {
    // Replacing changes the text: only in Experten-Modus.
    const bool editable = !editor_.ReadOnly();
    Ersetzen->setEnabled(editable);
    AlleErsetzen->setEnabled(editable);
}

void TFindDialog::OpenOrFindNext() {
    if (isVisible()) {
        FindNext();
        return;
    }
    const TEditorEngine& engine = editor_.Engine();
    const TTextPos begin = engine.BlockBegin();
    const TTextPos end = engine.BlockEnd();
    const std::string selected =
        engine.SelAvail() && begin.line == end.line ? engine.SelText() : "";
    E_suchen->setText(Cp1252ToQString(selected.empty() ? lastText_ : selected));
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

void TFindDialog::FindPreviousWithLastText() {
    if (lastText_.empty())
        return;
    E_suchen->setText(Cp1252ToQString(lastText_));
    Find(true);
}

std::optional<TTextSearch> TFindDialog::MakeSearch() {
    const std::string text = QStringToCp1252(E_suchen->text());
    if (text.empty())
        return std::nullopt;
    if (!TTextSearch::IsSearchable(text)) {
        Report(kLineBreakRefused, true);
        return std::nullopt;
    }
    lastText_ = text;
    return TTextSearch(text, {GrossKlein->isChecked(), GanzeWoerter->isChecked()},
                       editor_.Engine().WordChars());
}

std::optional<std::string> TFindDialog::Replacement() {
    std::string text = QStringToCp1252(E_ersetzen->text());
    if (!text.empty() && !TTextSearch::IsSearchable(text)) {
        Report(kLineBreakRefused, true);
        return std::nullopt;
    }
    return text;
}

void TFindDialog::Find(bool backwards) {
    const std::optional<TTextSearch> search = MakeSearch();
    if (!search)
        return;
    TEditorEngine& engine = editor_.Engine();
    const TTextPos from = backwards ? engine.BlockBegin() : engine.BlockEnd();
    const std::optional<TFoundMatch> found =
        search->FindWrapping(engine.Document(), from, backwards);
    if (!found) {
        Report(QStringLiteral("„%1“ wurde nicht gefunden.").arg(Cp1252ToQString(lastText_)), true);
        return;
    }
    const TTextPos end{found->start.line, found->start.column + search->Length()};
    // A match is a run of characters, whatever block the user chose before.
    engine.SetSelectionMode(TSelectionMode::smNormal);
    // Backwards the caret stands at the match's start, where the next search begins.
    if (backwards)
        engine.SetSelection(end, found->start);
    else
        engine.SetSelection(found->start, end);
    if (!found->wrapped)
        Report({}, false);
    else if (backwards)
        Report(QStringLiteral("Suche am Ende fortgesetzt."), false);
    else
        Report(QStringLiteral("Suche am Anfang fortgesetzt."), false);
}

std::optional<std::pair<TTextSearch, std::string>> TFindDialog::ReplaceRequest() {
    if (editor_.ReadOnly())
        return std::nullopt;
    std::optional<TTextSearch> search = MakeSearch();
    std::optional<std::string> replacement = Replacement();
    if (!search || !replacement)
        return std::nullopt;
    return std::pair{std::move(*search), std::move(*replacement)};
}

void TFindDialog::ReplaceNext() {
    if (const auto request = ReplaceRequest()) {
        ReplaceSelectedMatch(editor_.Engine(), request->first, request->second);
        FindNext();
    }
}

void TFindDialog::ReplaceEveryMatch() {
    if (const auto request = ReplaceRequest()) {
        const std::int64_t count = ReplaceAll(editor_.Engine(), request->first, request->second);
        Report(QStringLiteral("%1 Stellen ersetzt.").arg(count), false);
    }
}

void TFindDialog::Report(const QString& message, bool evenWhenHidden) {
    Meldung->setText(message);
    if (!isVisible() && evenWhenHidden && !message.isEmpty())
        QMessageBox::information(parentWidget(), kTitle, message);
}

} // namespace quorvel
