#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// An I/O register of a device, as its include file defines it.
struct TIoRegister {
    std::string name;
    /// Its address in the data space: the I/O address plus 0x20 for a
    /// register that IN and OUT reach, the address as written for an
    /// extended one (above 0x5F, "MEMORY MAPPED").
    int dataAddress = 0;
    /// True when IN and OUT reach it (I/O address 0 to 0x3F).
    bool inIoSpace = true;
};

/// A named bit of an I/O register.
struct TRegisterBit {
    std::string name;
    int bit = 0;
    /// The register it belongs to; empty when the file does not say.
    std::string registerName;
};

/// What a device include file tells about its device. Sizes the file lacks
/// stay empty; every address is a number as the file writes it.
struct TDeviceFacts {
    /// The name of its ".device" line, empty without one.
    std::string device;
    /// In data space order.
    std::vector<TIoRegister> registers;
    /// In the order written.
    std::vector<TRegisterBit> bits;
    /// The last word address of the flash.
    std::optional<std::uint32_t> flashEnd;
    std::optional<std::uint32_t> ioEnd;
    std::optional<std::uint32_t> sramStart;
    std::optional<std::uint32_t> sramSize;
    std::optional<std::uint32_t> ramEnd;
    std::optional<std::uint32_t> eepromEnd;

    /// The register at a data-space address, or null.
    const TIoRegister* RegisterAt(int dataAddress) const;
    /// The register of this name (letter case ignored), or null.
    const TIoRegister* RegisterNamed(std::string_view name) const;
    /// The bits of a register, lowest first; a bit named twice (PORTB0 and
    /// its short name PB0) is listed under each name.
    std::vector<TRegisterBit> BitsOf(std::string_view registerName) const;
};

/// Reads a device include file's text. Never fails: lines it cannot read
/// are passed over, so an odd file gives fewer facts, not an error.
TDeviceFacts ParseDeviceInclude(std::string_view text);

/// The facts of a device from its include file in `folder` (the device
/// include folder by default); nothing when the file is missing or unreadable.
std::optional<TDeviceFacts> ReadDeviceFacts(std::string_view assemblerName,
                                            const std::filesystem::path& folder = {});

} // namespace quorvel
