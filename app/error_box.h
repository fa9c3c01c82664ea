#pragma once

#include <QString>

#include <exception>

namespace quorvel {

/// Shows `message` in the application's error box; the caller goes on after
/// the user has closed it.
void ShowErrorBox(const QString& message);

/// Runs a handler of the user interface; an error that it raises is shown in
/// the error box. Called at the handler's own edge: an exception must not
/// unwind through the toolkit's frames on its way out, since they are built
/// without exception support and would leak and keep half-done state.
template <class Handler> void ShowingErrors(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel
