#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

/// Where the assembler's package keeps its device include files.
inline const std::filesystem::path kDeviceFolder = "/usr/share/avra";

/// The name one line includes (".include" or "#include", the name in quotes
/// or angle brackets); nothing for any other line.
std::optional<std::string> IncludedName(std::string_view line);

/// The names a source includes, in the order written.
std::vector<std::string> IncludedNames(std::string_view source);

/// The folders the assembler looks in for the files that `source` includes,
/// in its order: the source's own folder (none for a document without a
/// file), then `deviceFolder`. The assembler resolves an include of an
/// included file the same way, not beside the file that includes it.
std::vector<std::filesystem::path> IncludeFolders(const std::filesystem::path& source,
                                                  const std::filesystem::path& deviceFolder);

/// The file an include name leads to.
struct TFoundInclude {
    std::filesystem::path file;
    /// False when only ignoring letter case finds it: the assembler alone
    /// would not.
    bool asWritten = false;
};

/// Looks up include names as the assembler does, and one step further: the
/// first folder in which the name exists as written, else the first in which
/// it exists when letter case is ignored in every part of the name (".."
/// included). An absolute name stands for itself. Only regular files count.
///
/// Each folder is listed once per search, however many names are looked up
/// in it: a source that includes thousands of names costs one listing per
/// folder, not one per name.
class TIncludeSearch {
public:
    explicit TIncludeSearch(std::vector<std::filesystem::path> folders);

    std::optional<TFoundInclude> Find(std::string_view name);

private:
    std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder,
                                           const std::filesystem::path& name);
    /// The entries of `folder` by their names in lower case; the first of
    /// several that differ only in case.
    const std::unordered_map<std::string, std::string>&
    Listing(const std::filesystem::path& folder);

    std::vector<std::filesystem::path> folders_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
};

/// The file the relative `name` stands for in `folder`: as written, else
/// with letter case ignored in every part; empty when there is none. One
/// lookup of a TIncludeSearch over that folder alone.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder, std::string_view name);

} // namespace quorvel
