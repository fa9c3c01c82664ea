#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QIODevice;

namespace quorvel {

/// Writes the file `fileName` through `write`, which fills the device it is
/// handed. The bytes go to a new file beside it first, which takes the file's
/// place only when `write` returns true and every byte reached the disk, so a
/// failed or cancelled write leaves the old file as it was. A replaced file
/// keeps its owner, group and permission bits; a symbolic link stays a link
/// and the file it leads to is replaced. Returns what `write` returned.
///
/// Throws std::runtime_error with "Datei <name> kann nicht erstellt werden"
/// when the file cannot be created (no such folder, no right to write, not a
/// regular file), and with "<name>: <the system's reason>" when writing or
/// replacing fails (a full disk: "No space left on device").
bool ReplaceFile(const QString& fileName, const std::function<bool(QIODevice& file)>& write);

/// Writes `bytes` as the whole content of the file `fileName`, as ReplaceFile.
void ReplaceFileContent(const QString& fileName, std::string_view bytes);

} // namespace quorvel
