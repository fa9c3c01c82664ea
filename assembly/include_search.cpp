/*
 * Looks up include names as the assembler does and, failing that, with letter case ignored in each
 * part of the name, keeping one lower-cased listing per folder for the life of a search.
 * IncludedName takes the quoted name out of one line and IncludedNames gathers those names over a
 * whole source. TIncludeSearch::Find tries every folder as written before any folder is searched
 * with case ignored, which goes through FindIgnoringCase and its cached Listing.
 */
#include "include_search.h"

#include "assembly/directive_text.h"
#include "assembly/letter_case.h"
#include "editor/core/line_breaks.h"

#include <system_error>
#include <utility>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as no regular file instead of
    // throwing.
    return fs::is_regular_file(path, error);
}

} // namespace

std::optional<std::string> IncludedName(std::string_view line) {
    std::optional<std::string_view> operand = DirectiveOperand(line, ".include");
    if (!operand)
        operand = DirectiveOperand(line, "#include");
    if (!operand)
        return std::nullopt;
    // DirectiveOperand never returns an empty operand, so front() always has a character to read.
    const char quote = operand->front();
    const char close = quote == '<' ? '>' : quote;
    if (quote != '"' && quote != '<' && quote != '\'')
        return std::nullopt;
    // The search starts after the opening quote, and closing == 1 is an empty name such as "" or
    // <>, which is refused; ".include <m8def.inc>" gives m8def.inc.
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

std::vector<fs::path> IncludeFolders(const fs::path& source, const fs::path& deviceFolder) {
    // A document without a file is searched for in deviceFolder alone.
    if (source.empty())
        return {deviceFolder};
    return {source.parent_path(), deviceFolder};
}

TIncludeSearch::TIncludeSearch(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

std::optional<TFoundInclude> TIncludeSearch::Find(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    const fs::path path(name);
    if (path.is_absolute())
        return IsRegularFile(path) ? std::optional(TFoundInclude{path, true}) : std::nullopt;
    // As written in any folder first: that is the file the assembler takes.
    for (const fs::path& folder : folders_)
        if (IsRegularFile(folder / path))
            return TFoundInclude{folder / path, true};
    // Only when no folder has the name as written does a case-ignoring pass run, again in folder
    // order.
    for (const fs::path& folder : folders_)
        if (fs::path found = FindIgnoringCase(folder, path); !found.empty())
            return TFoundInclude{std::move(found), false};
    return std::nullopt;
}

fs::path TIncludeSearch::FindIgnoringCase(const fs::path& folder, const fs::path& name) {
    fs::path found = folder;
    for (const fs::path& part : name) {
        const std::string wanted = part.string();
        if (wanted.empty() || wanted == ".")
            continue;
        // ".." never appears in a directory listing, so it is appended as written rather than
        // looked up.
        if (wanted == "..") {
            found /= part;
            continue;
        }
        const auto& listing = Listing(found);
        const auto entry = listing.find(AsciiLowered(wanted));
        if (entry == listing.end())
            return {};
        found /= entry->second;
    }
    // The last part may name a folder, which does not count.
    return IsRegularFile(found) ? found : fs::path();
}

const std::unordered_map<std::string, std::string>&
TIncludeSearch::Listing(const fs::path& folder) {
    // The empty map is cached before listing, so a folder that cannot be read stays empty for the
    // rest of this search and is not listed again.
    const auto [listing, added] = listings_.try_emplace(folder.string());
    if (!added)
        return listing->second;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        // try_emplace keeps the first of several names that differ only in case, in directory
        // order.
        listing->second.try_emplace(AsciiLowered(name), std::move(name));
    }
    return listing->second;
}

fs::path FindIgnoringCase(const fs::path& folder, std::string_view name) {
    if (fs::path(name).is_absolute())
        return {};
    // Each call builds a new search, so no listing is kept between calls.
    const std::optional<TFoundInclude> found = TIncludeSearch({folder}).Find(name);
    return found ? found->file : fs::path();
}

} // namespace quorvel
