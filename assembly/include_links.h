#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The name one line includes (".include" or "#include", the name in quotes
/// or angle brackets); nothing for any other line.
std::optional<std::string> IncludedName(std::string_view line);

/// The names a source includes (".include" and "#include" lines, the name in
/// quotes or angle brackets), in the order written.
std::vector<std::string> IncludedNames(std::string_view source);

/// The file `name` stands for in `folder` when letter case is ignored in each
/// of its parts; empty when there is none. A name that exists as written is
/// returned as written.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder, std::string_view name);

/// A temporary folder of links that lets a case-sensitive assembler find
/// include files written in another case: for every name that the source and
/// the files it includes write, that does not exist as written in any of the
/// include folders but does when case is ignored, a link under the name as
/// written leads to the file. The folder is removed with the object.
class TIncludeLinkFolder {
public:
    /// `folders` are searched in order, as the assembler does. Throws
    /// std::runtime_error when the temporary folder cannot be made.
    TIncludeLinkFolder(const std::filesystem::path& source,
                       const std::vector<std::filesystem::path>& folders);
    TIncludeLinkFolder(const TIncludeLinkFolder&) = delete;
    TIncludeLinkFolder& operator=(const TIncludeLinkFolder&) = delete;
    ~TIncludeLinkFolder();

    const std::filesystem::path& Folder() const { return folder_; }
    /// How many links were made.
    int LinkCount() const { return links_; }
    /// A file name the assembler reported: a link's own file for a path
    /// inside this folder, the name unchanged otherwise.
    std::filesystem::path RealFile(const std::filesystem::path& reported) const;

private:
    void LinkIncludesOf(const std::filesystem::path& file,
                        const std::vector<std::filesystem::path>& folders, int depth);

    std::filesystem::path folder_;
    std::vector<std::filesystem::path> visited_;
    int links_ = 0;
};

} // namespace quorvel
