#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// One AVR device under the names the tools around Quorvel give it: the
/// assembler's (as in ".device ATmega328P"), the simulator library's
/// ("atmega328p"; empty when the library cannot simulate it) and the
/// programmer's part id ("m328p"; empty when it has none).
struct TDeviceNames {
    std::string_view assembler;
    std::string_view simulator;
    std::string_view programmer;
};

/// Every device the assembler knows, in the order of its own device list.
const std::vector<TDeviceNames>& KnownDevices();

/// The entry for a device name as the assembler writes it; letter case does
/// not matter. Nothing for a name the assembler does not know.
std::optional<TDeviceNames> DeviceNamed(std::string_view assemblerName);

/// The device a device include file stands for ("m328Pdef.inc" is the
/// ATmega328P, "tn85def.inc" the ATtiny85, "8515def.inc" the AT90S8515), by
/// its file name alone, letter case ignored; nothing for any other name.
std::optional<TDeviceNames> DeviceOfIncludeName(std::string_view fileName);

/// The file name of the device include file the assembler's package ships
/// for a device: "m328Pdef.inc" for "ATmega328P".
std::string DeviceIncludeName(std::string_view assemblerName);

} // namespace quorvel
