#include "key_router.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace quorvel {

namespace {

QKeySequence SequenceOf(const QKeyEvent& key) {
    // The keypad's Delete is the Delete key.
    return QKeySequence(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key())));
}

bool IsFocusKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

/// Appends the entries of `menu` and of its submenus that have a shortcut.
void CollectEntries(const QList<QAction*>& menu, std::vector<QAction*>& entries) {
    for (QAction* entry : menu) {
        if (entry->menu() != nullptr)
            CollectEntries(entry->menu()->actions(), entries);
        else if (!entry->shortcut().isEmpty())
            entries.push_back(entry);
    }
}

/// Qt must not fire these shortcuts itself: they only ever match while the
/// focus is on one of the action's own widgets, which never take it.
void KeepFromQt(const std::vector<QAction*>& actions) {
    for (QAction* action : actions)
        action->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace

TKeyRouter::TKeyRouter(const QMenuBar& mainMenu, const std::vector<QAction*>& actions,
                       QObject* parent)
    : QObject(parent) {
    CollectEntries(mainMenu.actions(), menuEntries_);
    CollectEntries(QList<QAction*>(actions.begin(), actions.end()), actions_);
    KeepFromQt(menuEntries_);
    KeepFromQt(actions_);
}

bool TKeyRouter::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    return Route(static_cast<const QKeyEvent&>(*event));
}

bool TKeyRouter::Route(const QKeyEvent& key) const {
    // Tab and Shift+Tab are focus keys, and the editor is the window's only
    // control that takes the focus: the focus stays and nothing is typed.
    if (IsFocusKey(key))
        return true;
    const QKeySequence sequence = SequenceOf(key);
    for (QAction* entry : menuEntries_) {
        if (entry->shortcut() == sequence) {
            entry->trigger();
            return true;
        }
    }
    for (QAction* action : actions_) {
        if (action->isEnabled() && action->shortcut() == sequence) {
            action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace quorvel
