/*
 * Converts file names between toolkit text and std::filesystem::path through the file system's
 * byte encoding.
 */
#include "file_path.h"

#include <QFile>

namespace quorvel {

std::filesystem::path FsPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString QtPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

} // namespace quorvel
