#pragma once

#include <QObject>

#include <vector>

class QAction;
class QKeyEvent;
class QMenuBar;

namespace quorvel {

/// Routes the keys pressed in the editor: a key is offered first to the menu
/// entries, then to the actions, each in its given order, and only when none
/// claims it does it reach the editor (its key-down hook and key table).
///
/// The menu entries and actions show their shortcuts, but Qt never fires them
/// itself: several of them share a key (Ctrl+C is a menu entry and an
/// action), which Qt would take as ambiguous and fire neither. A menu entry
/// claims its key always; an action only while it is enabled. A claimed key
/// is consumed even when its handler does nothing.
class TKeyRouter : public QObject {
    Q_OBJECT
public:
    /// Takes the entries of `mainMenu` in menu order and `actions` in the order
    /// given; only those with a shortcut take part.
    TKeyRouter(const QMenuBar& mainMenu, const std::vector<QAction*>& actions, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Route(const QKeyEvent& key) const;

    std::vector<QAction*> menuEntries_;
    std::vector<QAction*> actions_;
};

} // namespace quorvel
