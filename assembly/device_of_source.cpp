/*
 * Finds the device a program is written for and the clock it declares by walking a source and its
 * includes in assembly order with WalkSource. Each walk stops as soon as its line callback returns
 * false, which happens once a value is found. A ".device" directive always wins; a device told
 * only by an include's file name is used when the walk finds no ".device" at all.
 */
#include "device_of_source.h"

#include "assembly/device_names.h"
#include "assembly/directive_text.h"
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
    const std::optional<std::string_view> operand = DirectiveOperand(line, ".device");
    // The name ends at the first blank, carriage return, ';' or '/', so ".device ATmega328P ;
    // comment" gives "ATmega328P".
    return operand ? operand->substr(0, operand->find_first_of(" \t\r;/")) : std::string_view();
}

/// The value of ".equ NAME = number" or ".set NAME = number" when NAME is one
/// of `names` (letter case ignored).
std::optional<std::uint64_t> ConstantNamed(std::string_view line,
                                           std::initializer_list<std::string_view> names) {
    std::optional<std::string_view> operand = DirectiveOperand(line, ".equ");
    if (!operand)
        operand = DirectiveOperand(line, ".set");
    if (!operand)
        return std::nullopt;
    // Text after ';' is a comment and is cut off before '=' is searched for.
    const std::string_view definition = operand->substr(0, operand->find(';'));
    const std::size_t equals = definition.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // ".equ F_CPU = 16000000" splits at the first '=' into the name "F_CPU" and the value text
    // "16000000", both trimmed.
    const std::string_view name = TrimmedText(definition.substr(0, equals));
    if (std::none_of(names.begin(), names.end(),
                     [name](std::string_view wanted) { return EqualIgnoringCase(name, wanted); }))
        return std::nullopt;
    return NumberOfText(TrimmedText(definition.substr(equals + 1)));
}

} // namespace

std::vector<fs::path> IncludeFolders(const fs::path& sourceFile) {
    // A bare file name such as "prog.asm" has an empty parent path, so "." is searched first, then
    // the device include folder.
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
            // Returning false ends the walk at the first ".device"; a later one is never seen.
            return !found;
        },
        [&byIncludeName](const fs::path& from, int line, std::string_view included) {
            const std::optional<TDeviceNames> device =
                DeviceOfIncludeName(fs::path(included).filename().string());
            // Only the first device include name is kept, and the walk goes on, since a ".device"
            // found later still takes precedence.
            if (device && !byIncludeName)
                byIncludeName = TSourceDevice{std::string(device->assembler), from, line, true};
        });
    return found ? found : byIncludeName;
}

std::optional<std::uint64_t> ClockOfSource(const fs::path& sourceFile, std::string_view text,
                                           const std::vector<fs::path>& folders) {
    std::optional<std::uint64_t> clock;
    WalkSource(sourceFile, text, folders, [&clock](const fs::path&, int, std::string_view line) {
        // The result is overwritten on every line, so a matching name whose value is no number
        // leaves it empty and the walk goes on to the next line.
        clock = ConstantNamed(line, {"F_CPU", "TAKT", "CLOCK"});
        return !clock;
    });
    return clock;
}

} // namespace quorvel
