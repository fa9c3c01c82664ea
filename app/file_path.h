#pragma once

#include <QString>

#include <filesystem>

namespace quorvel {

// Paths are std::filesystem::path everywhere in the program; these two are
// the only crossings to and from the toolkit's texts, which hold a name in
// the file system's own encoding.

/// A file name that the toolkit handed over (a dialog, a drop, its process
/// list) as a path.
std::filesystem::path FsPath(const QString& name);

/// A path as the toolkit's text, to show or to hand to it.
QString QtPath(const std::filesystem::path& path);

} // namespace quorvel
