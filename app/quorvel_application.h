#pragma once

#include <QApplication>

namespace quorvel {

/// The application object. Its last line of defence: an error that leaves
/// any event handler is shown in the error box, and the event loop goes on.
class TQuorvelApplication : public QApplication {
    Q_OBJECT
public:
    TQuorvelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quorvel
