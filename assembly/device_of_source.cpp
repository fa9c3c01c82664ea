#include "device_of_source.h"

#include "assembly/device_names.h"
#include "assembly/letter_case.h"
#include "assembly/number_text.h"
#include "assembly/source_walk.h"

#include <algorithm>
#include <initializer_list>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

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

/// The value of ".equ NAME = number" or ".set NAME = number" when NAME is one
/// of `names` (letter case ignored).
std::optional<std::uint64_t> ConstantNamed(std::string_view line,
                                           std::initializer_list<std::string_view> names) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(first);
    if (!StartsIgnoringCase(line, ".equ") && !StartsIgnoringCase(line, ".set"))
        return std::nullopt;
    line.remove_prefix(4);
    line = line.substr(0, line.find(';'));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0 || (line[0] != ' ' && line[0] != '\t'))
        return std::nullopt;
    const auto trimmed = [](std::string_view text) {
        const std::size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string_view::npos)
            return std::string_view();
        return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
    };
    const std::string_view name = trimmed(line.substr(0, equals));
    if (std::none_of(names.begin(), names.end(),
                     [name](std::string_view wanted) { return EqualIgnoringCase(name, wanted); }))
        return std::nullopt;
    return NumberOfText(trimmed(line.substr(equals + 1)));
}

} // namespace

std::vector<fs::path> IncludeFolders(const fs::path& sourceFile) {
    return {sourceFile.parent_path().empty() ? fs::path(".") : sourceFile.parent_path(),
            fs::path(kDeviceIncludeFolder)};
}

std::optional<TSourceDevice> DeviceOfSource(const fs::path& sourceFile, std::string_view text,
                                            const std::vector<fs::path>& folders) {
    std::optional<TSourceDevice> found;
    std::optional<TSourceDevice> byIncludeName;
    WalkSource(
        sourceFile, text, folders,
        [&found](const fs::path& file, int line, std::string_view lineText) {
            const std::string_view name = DeviceDirectiveName(lineText);
            if (!name.empty())
                found = TSourceDevice{std::string(name), file, line, false};
            return !found;
        },
        [&byIncludeName](const fs::path& from, int line, std::string_view included) {
            const std::optional<TDeviceNames> device =
                DeviceOfIncludeName(fs::path(included).filename().string());
            if (device && !byIncludeName)
                byIncludeName = TSourceDevice{std::string(device->assembler), from, line, true};
        });
    return found ? found : byIncludeName;
}

std::optional<std::uint64_t> ClockOfSource(const fs::path& sourceFile, std::string_view text,
                                           const std::vector<fs::path>& folders) {
    std::optional<std::uint64_t> clock;
    WalkSource(sourceFile, text, folders, [&clock](const fs::path&, int, std::string_view line) {
        clock = ConstantNamed(line, {"F_CPU", "TAKT", "CLOCK"});
        return !clock;
    });
    return clock;
}

} // namespace quorvel
