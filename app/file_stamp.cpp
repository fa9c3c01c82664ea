#include "file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace quorvel {

std::optional<TFileStamp> FileStampOf(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return std::nullopt;
    return TFileStamp{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

bool ChangedOnDisk(const QString& fileName, const std::optional<TFileStamp>& known) {
    const std::optional<TFileStamp> now = FileStampOf(fileName);
    return now && now != known;
}

} // namespace quorvel
