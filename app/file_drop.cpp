#include "file_drop.h"

#include "file_path.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace quorvel {

std::filesystem::path DroppedFile(const QMimeData& data) {
    if (!data.hasUrls())
        return {};
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return FsPath(url.toLocalFile());
    return {};
}

TFileDropOpener::TFileDropOpener(QWidget& window,
                                 std::function<void(const std::filesystem::path& file)> open)
    : QObject(&window), open_(std::move(open)) {
    window.setAcceptDrops(true);
}

bool TFileDropOpener::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto& drop = static_cast<QDropEvent&>(*event);
    const std::filesystem::path file =
        drop.mimeData() ? DroppedFile(*drop.mimeData()) : std::filesystem::path();
    if (file.empty()) {
        drop.ignore();
        return true;
    }
    drop.acceptProposedAction();
    if (type == QEvent::Drop) {
        // The prompt and an error box run event loops of their own; the file
        // manager waits for the drop to finish, so they come after it.
        QTimer::singleShot(0, this, [this, file] { open_(file); });
    }
    return true;
}

} // namespace quorvel
