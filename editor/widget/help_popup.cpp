/*
 * Shows help text in a top-level label styled like a tooltip, which stays until the user acts
 * elsewhere. ShowAt places and shows it. On the way from hidden to shown, ShowAt also installs the
 * popup as an event filter on the whole application. eventFilter hides it on a key press, a mouse
 * press, the wheel, or the owner's window losing activation. hideEvent removes the filter again,
 * so the filter is only in place while the popup shows.
 */
#include "editor/widget/help_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace quorvel {

THelpPopup::THelpPopup(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
    setObjectName(QStringLiteral("HelpPopup"));
    setTextFormat(Qt::PlainText);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The style's tooltip frame width plus one pixel keeps the text clear of the box frame.
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
}

THelpPopup::~THelpPopup() {
    // The filter is removed here too, for a popup destroyed while it still shows.
    qApp->removeEventFilter(this);
}

void THelpPopup::ShowAt(const QPoint& globalPos, int lineHeight, const QString& text) {
    setText(text);
    adjustSize();
    QPoint at = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect room = screen->availableGeometry();
        // Where the popup would run past the screen's bottom, it flips above the line: globalPos
        // less the line height less its own height.
        if (at.y() + height() > room.bottom())
            at.ry() = globalPos.y() - lineHeight - height();
        // Then it is clamped into the screen's free area: for example, x = 1900 with width 200 and
        // right edge 1919 becomes 1719.
        at.rx() = std::max(room.left(), std::min(at.x(), room.right() - width()));
        at.ry() = std::max(room.top(), at.y());
    }
    move(at);
    // Installed only when the popup was hidden, pairing with the removal in hideEvent.
    if (!isVisible())
        qApp->installEventFilter(this);
    show();
    raise();
}

bool THelpPopup::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        hide();
        // Escape only closes the help: it must not also reach a dialog or the editor.
        return static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Escape;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        hide();
        break;
    case QEvent::WindowDeactivate:
        // Only deactivation of the owner's own window counts; other windows seen by the filter
        // leave the popup alone.
        if (watched == parentWidget()->window())
            hide();
        break;
    default:
        break;
    }
    // Mouse presses and everything else still go on to their targets: a click both closes the help
    // and acts.
    return false;
}

void THelpPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
}

} // namespace quorvel
