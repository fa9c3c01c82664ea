#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QIODevice;

namespace quorvel {

/// Writes the file `fileName` through `write`, which fills the device it is
/// handed. The bytes go to a temporary file beside it first, which replaces
/// the file only when `write` returns true and every byte was written, so a
/// failed or cancelled write leaves the old file as it was. Returns what
/// `write` returned. Throws std::runtime_error with "Datei <name> kann nicht
/// erstellt werden" when the file cannot be created, and with the system's
/// message when writing or replacing fails.
bool ReplaceFile(const QString& fileName, const std::function<bool(QIODevice& file)>& write);

/// Writes `bytes` as the whole content of the file `fileName`, as ReplaceFile.
void ReplaceFileContent(const QString& fileName, std::string_view bytes);

} // namespace quorvel
