#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

/// The bytes of a program's file (a source, an include, a memory image, an
/// object file), or nothing when it is no regular file, cannot be read or is
/// larger than `maxBytes`: a reader of program files never waits on a device
/// or a pipe and never loads a stray huge file.
std::optional<std::string> ReadProgramFile(const std::filesystem::path& file,
                                           std::size_t maxBytes = 64u << 20);

} // namespace quorvel
