#pragma once

class QString;
class QWidget;

namespace quorvel {

/// The text of the about box: name and version, what the program is, the Qt
/// version it runs on and the licences of what it ships with.
QString AboutText();

/// Shows the about box "Über Quorvel".
void ShowAboutBox(QWidget* parent);

} // namespace quorvel
