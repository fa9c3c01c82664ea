#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace quorvel {

/// Writes the file `fileName` through `write`, which fills the device it is
/// handed, as ReplaceFileWith does: a new file beside it takes its place only
/// when `write` returns true and every byte reached the disk. Returns what
/// `write` returned; throws std::runtime_error as ReplaceFileWith does.
bool ReplaceFile(const QString& fileName, const std::function<bool(QIODevice& file)>& write);

} // namespace quorvel
