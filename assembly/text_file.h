#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

/// The bytes of a file, or nothing when it cannot be read or is larger than
/// `maxBytes` (a reader of program files never loads a stray huge file).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::size_t maxBytes = 64u << 20);

} // namespace quorvel
