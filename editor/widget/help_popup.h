#pragma once

#include <QLabel>

namespace quorvel {

/// The help that a key asks for at the caret, in a window that looks like a
/// tooltip. Unlike a tooltip it stays when the mouse pointer rests on it or
/// leaves the editor: it goes when a key is pressed anywhere in the program
/// (Escape does nothing else then), a mouse button is pressed, the program
/// loses the activation, or its owner hides it.
class THelpPopup : public QLabel {
    Q_OBJECT
public:
    explicit THelpPopup(QWidget* owner);
    ~THelpPopup() override;

    /// Shows `text` (plain text) with its top left corner at `globalPos`, or
    /// above `globalPos` less `lineHeight` where the screen ends below it.
    void ShowAt(const QPoint& globalPos, int lineHeight, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace quorvel
