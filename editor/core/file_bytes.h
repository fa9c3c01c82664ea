#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvel {

/// A file that could not be read; the message names the file and the reason.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const std::string& message) : std::runtime_error(message) {}
};

/// The whole content of the file at `path`, byte for byte. Throws
/// `EFileError` (in English, naming the file and the system's reason) when it
/// cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

} // namespace quorvel
