#pragma once

#include <QObject>

#include <filesystem>
#include <functional>

class QEvent;
class QMimeData;
class QWidget;

namespace quorvel {

/// The first local file among dropped data, or an empty path: what a drop
/// from the file manager carries.
std::filesystem::path DroppedFile(const QMimeData& data);

/// Lets a file from the file manager be dropped onto a window: the window
/// takes drops that carry local files and opens the first through `open`,
/// once the drop itself is over. Other drops (text) stay with the widgets
/// that handle them, as before.
class TFileDropOpener : public QObject {
    Q_OBJECT
public:
    TFileDropOpener(QWidget& window, std::function<void(const std::filesystem::path& file)> open);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::filesystem::path& file)> open_;
};

} // namespace quorvel
