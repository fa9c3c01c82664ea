#pragma once

#include "assembly/device_of_source.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The simulator library's model of a device (such as "atmega328p"), when
/// the library in this process knows one; nothing otherwise.
std::optional<std::string> SimulatorModelOf(std::string_view assemblerName);

/// The assembler's names of every device that can be simulated here.
std::vector<std::string> SimulatableDevices();

/// German messages for a program that cannot be simulated, each ending with
/// the devices that can: none is named, or the one named has no model.
std::string NoDeviceMessage();
std::string UnsupportedDeviceMessage(const TSourceDevice& device);

} // namespace quorvel
