#pragma once

#include "editor/core/search_session.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

/// The non-modal "Suchen" dialog over the editor's search session: its
/// fields make the request of each command, and it shows what the session
/// says (wrapped round, not found, refused text, places replaced); shown or
/// not, a message the user must see comes in a box.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    TFindDialog(TSearchSession& session, QWidget* parent);

    /// Shows the dialog with the selection (when it lies within one line) or
    /// the last search text; when it is shown already, finds the next match.
    void OpenOrFindNext();
    /// Finds the next match in the dialog's direction ("Weitersuchen").
    void FindNext();
    /// Replaces the selected match and finds the next one ("Ersetzen").
    void ReplaceNext();
    /// Replaces every match as one change and says how many ("Alle ersetzen");
    /// a long replacement shows its progress and can be stopped there.
    void ReplaceEveryMatch();
    /// Shows the session's last message: here while the dialog is shown,
    /// otherwise in a box when it is one the user must see.
    void ShowMessage();
    /// Enables the replacing buttons when the text can be changed.
    void UpdateButtons();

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
    void Find(bool backwards);
    /// The request of the dialog's fields, or none (and a message) when a
    /// field it needs holds a character the document's code page cannot hold.
    std::optional<TSearchRequest> Request(bool withReplacement);
    void Report(const QString& message, bool urgent);

    TSearchSession& session_;
};

} // namespace quorvel
