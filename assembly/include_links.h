#pragma once

#include <filesystem>
#include <stop_token>
#include <vector>

namespace quorvel {

/// A temporary folder of links that lets a case-sensitive assembler find
/// include files written in another case: for every name that the source and
/// the files it includes write, that does not exist as written in any of the
/// include folders but does when case is ignored, a link under the name as
/// written leads to the file. The folder is removed with the object.
class TIncludeLinkFolder {
public:
    /// `folders` are searched in order, as the assembler does (see
    /// IncludeFolders). The walk over the includes stops, keeping no links,
    /// once `stop` is requested. Throws std::runtime_error when the temporary
    /// folder cannot be made.
    TIncludeLinkFolder(const std::filesystem::path& source,
                       const std::vector<std::filesystem::path>& folders,
                       std::stop_token stop = {});
    TIncludeLinkFolder(const TIncludeLinkFolder&) = delete;
    TIncludeLinkFolder& operator=(const TIncludeLinkFolder&) = delete;
    ~TIncludeLinkFolder();

    /// The include folder to hand the assembler. It lies as many folders
    /// deep inside the temporary folder as names climb out with "..", so
    /// that each of their links lies inside too.
    const std::filesystem::path& Folder() const { return folder_; }
    /// How many links were made.
    int LinkCount() const { return links_; }
    /// A file name the assembler reported: a link's own file for a path
    /// inside this folder, the name unchanged otherwise.
    std::filesystem::path RealFile(const std::filesystem::path& reported) const;

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
    int links_ = 0;
};

} // namespace quorvel
