#pragma once

class QString;
class QWidget;

namespace quorvel {

/// Asks `question` in a modal confirmation box (title "Bestätigung", question
/// icon, buttons "&Ja" and "&Nein"). Only "&Ja" counts as yes; closing the box
/// counts as no.
bool Confirm(QWidget* parent, const QString& question);

} // namespace quorvel
