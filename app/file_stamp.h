#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel {

/// Which version of a file lies on disk: a file replaced or rewritten by
/// another program gets another identity, size or modification time.
struct TFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

/// The stamp of the file `fileName`, or none when there is no such file.
std::optional<TFileStamp> FileStampOf(const QString& fileName);

/// True when the file `fileName` exists and is not the version `known`
/// (none: no version was known, so any file there counts as changed).
bool ChangedOnDisk(const QString& fileName, const std::optional<TFileStamp>& known);

} // namespace quorvel
