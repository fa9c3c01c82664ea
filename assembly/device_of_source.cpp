#include "device_of_source.h"

#include "assembly/device_names.h"
#include "assembly/include_links.h"
#include "assembly/letter_case.h"
#include "assembly/text_file.h"
#include "editor/core/line_breaks.h"

#include <algorithm>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The same bounds as the include links: a cycle or a runaway tree of
// includes must not keep the caller waiting.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxFiles = 500;

/// The name after ".device" on a line, or an empty view.
std::string_view DeviceDirectiveName(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    line.remove_prefix(first);
    constexpr std::string_view kDirective = ".device";
    if (!StartsIgnoringCase(line, kDirective))
        return {};
    line.remove_prefix(kDirective.size());
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || start == 0)
        return {};
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t\r;/"));
}

class TDeviceSearch {
public:
    explicit TDeviceSearch(const std::vector<fs::path>& folders) : folders_(folders) {}

    std::optional<TSourceDevice> Search(const fs::path& file, std::string_view text) {
        std::optional<TSourceDevice> found = Walk(file, text, 0);
        return found ? found : byIncludeName_;
    }

private:
    std::optional<TSourceDevice> Walk(const fs::path& file, std::string_view text, int depth) {
        if (depth > kMaxDepth || visited_.size() >= kMaxFiles ||
            std::find(visited_.begin(), visited_.end(), file) != visited_.end())
            return std::nullopt;
        visited_.push_back(file);
        std::optional<TSourceDevice> found;
        int number = 0;
        SplitLines(text, [&](std::string_view line) {
            ++number;
            if (found)
                return;
            if (const std::string_view name = DeviceDirectiveName(line); !name.empty()) {
                found = TSourceDevice{std::string(name), file, number, false};
                return;
            }
            if (const std::optional<std::string> included = IncludedName(line))
                found = Include(*included, file, number, depth);
        });
        return found;
    }

    std::optional<TSourceDevice> Include(const std::string& name, const fs::path& from, int line,
                                         int depth) {
        for (const fs::path& folder : folders_) {
            const fs::path target = FindIgnoringCase(folder, name);
            if (target.empty())
                continue;
            if (const std::optional<std::string> text = ReadFileBytes(target))
                return Walk(target, *text, depth + 1);
        }
        if (!byIncludeName_) {
            if (const std::optional<TDeviceNames> device =
                    DeviceOfIncludeName(fs::path(name).filename().string()))
                byIncludeName_ = TSourceDevice{std::string(device->assembler), from, line, true};
        }
        return std::nullopt;
    }

    const std::vector<fs::path>& folders_;
    std::vector<fs::path> visited_;
    std::optional<TSourceDevice> byIncludeName_;
};

} // namespace

std::vector<fs::path> IncludeFolders(const fs::path& sourceFile) {
    return {sourceFile.parent_path().empty() ? fs::path(".") : sourceFile.parent_path(),
            fs::path(kDeviceIncludeFolder)};
}

std::optional<TSourceDevice> DeviceOfSource(const fs::path& sourceFile, std::string_view text,
                                            const std::vector<fs::path>& folders) {
    return TDeviceSearch(folders).Search(sourceFile, text);
}

} // namespace quorvel
