#include "include_links.h"

#include "assembly/directive_text.h"
#include "assembly/letter_case.h"
#include "assembly/text_file.h"
#include "editor/core/line_breaks.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Includes nest only so deep and a source includes only so many files: a
// cycle or a runaway tree must not keep the window waiting.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxFiles = 500;

std::string ReadFile(const fs::path& file) {
    return ReadFileBytes(file).value_or(std::string());
}

/// A name that stays below the folder it is joined to.
bool StaysInside(std::string_view name) {
    const fs::path path(name);
    return !path.is_absolute() && std::none_of(path.begin(), path.end(),
                                               [](const fs::path& part) { return part == ".."; });
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

std::optional<std::string> IncludedName(std::string_view line) {
    std::optional<std::string_view> operand = DirectiveOperand(line, ".include");
    if (!operand)
        operand = DirectiveOperand(line, "#include");
    if (!operand)
        return std::nullopt;
    const char quote = operand->front();
    const char close = quote == '<' ? '>' : quote;
    if (quote != '"' && quote != '<' && quote != '\'')
        return std::nullopt;
    const std::size_t closing = operand->find(close, 1);
    if (closing == std::string_view::npos || closing == 1)
        return std::nullopt;
    return std::string(operand->substr(1, closing - 1));
}

std::vector<std::string> IncludedNames(std::string_view source) {
    std::vector<std::string> names;
    SplitLines(source, [&names](std::string_view line) {
        if (std::optional<std::string> name = IncludedName(line))
            names.push_back(std::move(*name));
    });
    return names;
}

fs::path FindIgnoringCase(const fs::path& folder, std::string_view name) {
    const fs::path relative(name);
    if (relative.is_absolute() || name.empty())
        return {};
    if (Exists(folder / relative))
        return folder / relative;
    fs::path found = folder;
    for (const fs::path& part : relative) {
        const std::string wanted = part.string();
        if (wanted == "." || wanted == "..") {
            found /= part;
            continue;
        }
        std::error_code error;
        fs::path match;
        for (const fs::directory_entry& entry : fs::directory_iterator(found, error)) {
            if (EqualIgnoringCase(entry.path().filename().string(), wanted)) {
                match = entry.path();
                break;
            }
        }
        if (match.empty())
            return {};
        found = match;
    }
    return Exists(found) ? found : fs::path();
}

TIncludeLinkFolder::TIncludeLinkFolder(const fs::path& source,
                                       const std::vector<fs::path>& folders) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-include-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(
            "Der temporäre Ordner für die Include-Dateien kann nicht angelegt werden");
    folder_ = pattern;
    LinkIncludesOf(source, folders, 0);
}

TIncludeLinkFolder::~TIncludeLinkFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

fs::path TIncludeLinkFolder::RealFile(const fs::path& reported) const {
    const fs::path relative = reported.lexically_relative(folder_);
    if (relative.empty() || relative.begin()->string() == "..")
        return reported;
    std::error_code error;
    const fs::path target = fs::read_symlink(folder_ / relative, error);
    return error ? reported : target;
}

void TIncludeLinkFolder::LinkIncludesOf(const fs::path& file, const std::vector<fs::path>& folders,
                                        int depth) {
    if (depth > kMaxDepth || visited_.size() >= kMaxFiles ||
        std::find(visited_.begin(), visited_.end(), file) != visited_.end())
        return;
    visited_.push_back(file);
    for (const std::string& name : IncludedNames(ReadFile(file))) {
        fs::path target;
        bool asWritten = false;
        for (const fs::path& folder : folders) {
            if (Exists(folder / name)) {
                target = folder / name;
                asWritten = true;
                break;
            }
        }
        for (auto folder = folders.begin(); target.empty() && folder != folders.end(); ++folder)
            target = FindIgnoringCase(*folder, name);
        if (target.empty())
            continue; // the assembler reports the missing file itself
        if (!asWritten && StaysInside(name)) {
            const fs::path link = folder_ / name;
            std::error_code error;
            fs::create_directories(link.parent_path(), error);
            fs::create_symlink(fs::absolute(target), link, error);
            if (!error)
                ++links_;
        }
        LinkIncludesOf(target, folders, depth + 1);
    }
}

} // namespace quorvel
