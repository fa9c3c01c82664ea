/*
 * Wraps every event delivery in ShowingErrors; handled starts false, so the result is false unless
 * the base notify ran to completion.
 */
#include "quorvel_application.h"

#include "error_box.h"

namespace quorvel {

TQuorvelApplication::TQuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuorvelApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ShowingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace quorvel
