#pragma once

#include <QString>

#include <string_view>

namespace quorvel {

/// Writes `bytes` as the whole content of the file `fileName`. The bytes go
/// to a temporary file beside it first, which then replaces the file, so a
/// failed write leaves the old file as it was. Throws std::runtime_error with
/// "Datei <name> kann nicht erstellt werden" when the file cannot be created,
/// and with the system's message when writing or replacing fails.
void ReplaceFileContent(const QString& fileName, std::string_view bytes);

} // namespace quorvel
