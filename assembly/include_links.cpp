#include "include_links.h"

#include "include_search.h"

#include "text_file.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_set>

#include <sys/stat.h>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Includes nest only so deep, a source includes only so many files, and a
// name climbs only so far with "..": a cycle or a runaway tree must not keep
// the assembler waiting.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxFiles = 500;
constexpr int kMaxClimb = 32;

/// A file on disk, whatever name leads to it.
struct TFileId {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const TFileId&) const = default;
};

struct TFileIdHash {
    std::size_t operator()(const TFileId& id) const {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 31 +
                                          static_cast<std::uint64_t>(id.device));
    }
};

std::optional<TFileId> IdOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return TFileId{info.st_dev, info.st_ino};
}

/// `name` without its "." and empty parts: every spelling that the system
/// resolves alike becomes one. ".." stays, since the system resolves it
/// against the folder it meets, which a link may stand for.
std::string Plain(const std::string& name) {
    fs::path plain;
    for (const fs::path& part : fs::path(name))
        if (!part.empty() && part != ".")
            plain /= part;
    return plain.string();
}

/// How many folders a relative name climbs above its start with "..";
/// -1 for a name that gets no link (absolute, or climbing too far).
int Climb(const fs::path& name) {
    if (name.is_absolute())
        return -1;
    int depth = 0;
    int lowest = 0;
    for (const fs::path& part : name.parent_path()) {
        depth += part == ".." ? -1 : 1;
        lowest = std::min(lowest, depth);
    }
    return -lowest <= kMaxClimb ? -lowest : -1;
}

/// A name the assembler will not find as written, and the file it stands for.
struct TLink {
    fs::path name;
    fs::path file;
};

/// The files a source includes, breadth first: each name is looked up once,
/// at the least depth it appears in, and each file is read once, however
/// many names lead to it.
std::vector<TLink> WrongCaseIncludes(const fs::path& source, const std::vector<fs::path>& folders,
                                     const std::stop_token& stop) {
    TIncludeSearch search(folders);
    std::vector<TLink> links;
    std::unordered_set<TFileId, TFileIdHash> visited;
    std::unordered_set<std::string> names;
    std::deque<std::pair<fs::path, int>> files;
    if (const std::optional<TFileId> id = IdOf(source)) {
        visited.insert(*id);
        files.emplace_back(source, 0);
    }
    while (!files.empty() && !stop.stop_requested()) {
        const auto [file, depth] = files.front();
        files.pop_front();
        // The assembler reports what it cannot read itself.
        const std::string text = ReadProgramFile(file).value_or(std::string());
        for (const std::string& name : IncludedNames(text)) {
            if (stop.stop_requested())
                return {};
            if (!names.insert(Plain(name)).second)
                continue;
            const std::optional<TFoundInclude> found = search.Find(name);
            if (!found)
                continue; // the assembler reports the missing file itself
            if (!found->asWritten && Climb(name) >= 0)
                links.push_back({Plain(name), found->file});
            const std::optional<TFileId> id = IdOf(found->file);
            if (depth < kMaxDepth && visited.size() < kMaxFiles && id && visited.insert(*id).second)
                files.emplace_back(found->file, depth + 1);
        }
    }
    return stop.stop_requested() ? std::vector<TLink>() : links;
}

/// Makes the folders on the way to `name` below `folder`, as the system
/// walks them: ".." leads out of the folder made before.
fs::path MakeFoldersFor(const fs::path& folder, const fs::path& name) {
    fs::path at = folder;
    for (const fs::path& part : name.parent_path()) {
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        at /= part;
        std::error_code ignored;
        fs::create_directory(at, ignored);
    }
    return at / name.filename();
}

} // namespace

TIncludeLinkFolder::TIncludeLinkFolder(const fs::path& source, const std::vector<fs::path>& folders,
                                       std::stop_token stop) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-include-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(
            "Der temporäre Ordner für die Include-Dateien kann nicht angelegt werden");
    root_ = folder_ = pattern;

    const std::vector<TLink> links = WrongCaseIncludes(source, folders, stop);
    int climb = 0;
    for (const TLink& link : links)
        climb = std::max(climb, Climb(link.name));
    for (int i = 0; i < climb; ++i)
        folder_ /= "_";
    std::error_code error;
    fs::create_directories(folder_, error);
    for (const TLink& link : links) {
        const fs::path target = fs::absolute(link.file, error);
        if (!error)
            fs::create_symlink(target, MakeFoldersFor(folder_, link.name), error);
        if (!error)
            ++links_;
    }
}

TIncludeLinkFolder::~TIncludeLinkFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path TIncludeLinkFolder::RealFile(const fs::path& reported) const {
    // The assembler names a file by its include folder and the name as
    // written: "<folder>/../inc/X.INC" for a link that lies in the root.
    const fs::path relative = reported.lexically_normal().lexically_relative(root_);
    if (relative.empty() || *relative.begin() == "..")
        return reported;
    std::error_code error;
    const fs::path target = fs::read_symlink(root_ / relative, error);
    return error ? reported : target;
}

} // namespace quorvel
