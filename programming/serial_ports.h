#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

/// The serial ports a board or programmer may be on, below `devices`
/// ("/dev"): USB serial adapters and boards (ttyUSB*, ttyACM*) in the order
/// of their numbers, then their lasting names from serial/by-id.
std::vector<std::string> SerialPorts(const std::filesystem::path& devices = "/dev");

} // namespace quorvel
