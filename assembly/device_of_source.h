#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The folder where the assembler's package keeps its device include files.
inline constexpr std::string_view kDeviceIncludeFolder = "/usr/share/avra";

/// The folders an include of `sourceFile` is looked up in, in order: the
/// source's own folder, then the device include folder.
std::vector<std::filesystem::path> IncludeFolders(const std::filesystem::path& sourceFile);

/// The device a program is written for and where that was found.
struct TSourceDevice {
    /// The name as written, such as "ATmega328P" or "atmega328p".
    std::string name;
    /// The file and 1-based line of the ".device" directive, or of the
    /// ".include" line whose device include file could not be read.
    std::filesystem::path file;
    int line = 0;
    /// True when only the name of a device include file ("m328Pdef.inc")
    /// told the device, because the file itself was not found.
    bool fromIncludeName = false;

    bool operator==(const TSourceDevice&) const = default;
};

/// The first ".device" directive in assembly order: `text` is the source
/// `sourceFile` as it is now (perhaps not saved yet), its includes are
/// followed through `folders` as the assembler finds them (letter case
/// ignored). An include that cannot be read but names a device include file
/// tells its device when no ".device" is found at all. Nothing when neither
/// names a device.
std::optional<TSourceDevice> DeviceOfSource(const std::filesystem::path& sourceFile,
                                            std::string_view text,
                                            const std::vector<std::filesystem::path>& folders);

/// The clock the program says it runs at: the first ".equ" or ".set" of
/// F_CPU, TAKT or CLOCK (letter case ignored) in assembly order whose value
/// is a plain number, in Hz; nothing when there is none.
std::optional<std::uint64_t> ClockOfSource(const std::filesystem::path& sourceFile,
                                           std::string_view text,
                                           const std::vector<std::filesystem::path>& folders);

} // namespace quorvel
