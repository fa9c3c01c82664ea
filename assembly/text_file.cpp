/*
 * Reads a program file whole, refusing non-regular files and sizes above the limit before any byte
 * is read.
 */
#include "text_file.h"

#include "editor/core/file_bytes.h"

#include <system_error>

namespace quorvel {

std::optional<std::string> ReadProgramFile(const std::filesystem::path& file,
                                           std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A failed size query also gives nothing.
    if (error || size > maxBytes)
        return std::nullopt;
    try {
        return ReadFileBytes(file);
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

} // namespace quorvel
