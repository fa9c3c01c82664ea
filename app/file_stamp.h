#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvel {

/// Which version of a file lies on disk: a file replaced or rewritten by
/// another program gets another identity, size, modification time or change
/// time. The change time counts too because no program can set it back: a
/// rewrite of the same size whose modification time was set back afterwards
/// still moves it.
struct TFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

/// The stamp of `file`, or none when there is no such file.
std::optional<TFileStamp> FileStampOf(const std::filesystem::path& file);

/// True when `file` exists and is not the version `known` (none: no version
/// was known, so any file there counts as changed).
bool ChangedOnDisk(const std::filesystem::path& file, const std::optional<TFileStamp>& known);

} // namespace quorvel
