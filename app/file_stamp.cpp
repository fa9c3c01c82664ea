/*
 * Reads a file's stamp with stat and compares it with a known one; stat follows symbolic links, so
 * a link yields the stamp of the file it leads to.
 */
#include "file_stamp.h"

#include <sys/stat.h>

namespace quorvel {

std::optional<TFileStamp> FileStampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return TFileStamp{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec),
                      static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                      static_cast<std::int64_t>(info.st_ctim.tv_sec),
                      static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

bool ChangedOnDisk(const std::filesystem::path& file, const std::optional<TFileStamp>& known) {
    const std::optional<TFileStamp> now = FileStampOf(file);
    // A missing file never counts as changed; with no known stamp, any existing file differs from
    // the empty optional.
    return now && now != known;
}

} // namespace quorvel
