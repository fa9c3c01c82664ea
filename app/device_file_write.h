#pragma once

#include <filesystem>
#include <functional>

class QIODevice;

namespace quorvel {

/// Writes `file` through `write`, which fills the device it is handed (a
/// writer of the toolkit, such as a PDF writer), as the editor saves: a new
/// file beside it takes its place only when `write` returns true and every
/// byte reached the disk. Returns what `write` returned; throws
/// std::runtime_error as a failed save does.
bool WriteFileThroughDevice(const std::filesystem::path& file,
                            const std::function<bool(QIODevice& device)>& write);

} // namespace quorvel
