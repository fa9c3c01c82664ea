#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

class TSourceEdit;
class TTextSearch;

/// The non-modal "Suchen" dialog and the searches it runs in an editor:
/// find the next match either way, replace it, replace all. Messages (wrapped
/// round, not found, refused text) show in the dialog while it is shown.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    TFindDialog(TSourceEdit& editor, QWidget* parent);

    /// Shows the dialog with the selection (when it lies within one line) or
    /// the last search text; when it is shown already, finds the next match.
    void OpenOrFindNext();
    /// Finds the next match in the dialog's direction ("Weitersuchen").
    void FindNext();
    /// Finds the previous match of the last search text without the dialog;
    /// "not found" then shows in a message box.
    void FindPreviousWithLastText();
    /// Replaces the selected match and finds the next one ("Ersetzen").
    void ReplaceNext();
    /// Replaces every match as one change and says how many ("Alle ersetzen").
    void ReplaceEveryMatch();

    QLineEdit* E_suchen;
    QLineEdit* E_ersetzen;
    QCheckBox* GrossKlein;
    QCheckBox* GanzeWoerter;
    QRadioButton* Vorwaerts;
    QRadioButton* Rueckwaerts;
    QPushButton* Weitersuchen;
    QPushButton* Ersetzen;
    QPushButton* AlleErsetzen;
    QPushButton* Schliessen;
    /// The last message: wrapped round, not found, places replaced.
    QLabel* Meldung;

private:
    void UpdateButtons();
    /// Finds from the selection in the given direction and selects the match.
    void Find(bool backwards);
    /// The search of the dialog's text and options, or a message and none.
    std::optional<TTextSearch> MakeSearch();
    /// The replacement text, or a message and none when it holds a line break.
    std::optional<std::string> Replacement();
    /// The search and the replacement, when the text can be changed and both
    /// texts are fit; otherwise none (and a message where one is due).
    std::optional<std::pair<TTextSearch, std::string>> ReplaceRequest();
    void Report(const QString& message, bool evenWhenHidden);

    TSourceEdit& editor_;
    std::string lastText_;
};

} // namespace quorvel
