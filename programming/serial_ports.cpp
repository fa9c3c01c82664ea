/*
 * Lists candidate serial ports by reading two folders. First come the ttyUSB and ttyACM entries
 * directly under the devices folder, then every entry of serial/by-id below it, each list sorted
 * by ComesBefore and returned as full paths. A folder that cannot be read adds nothing, since the
 * error_code form of directory_iterator then yields no entries.
 */
#include "serial_ports.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace quorvel {

namespace {

/// "ttyUSB10" after "ttyUSB9": by the name's letters, then by its number.
bool ComesBefore(const std::string& a, const std::string& b) {
    // Index where the trailing run of digits begins; a name without digits gives its own size.
    const auto digits = [](const std::string& name) {
        std::size_t start = name.size();
        while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
            --start;
        return start;
    };
    const std::size_t aStart = digits(a);
    const std::size_t bStart = digits(b);
    const std::string_view aStem(a.data(), aStart);
    const std::string_view bStem(b.data(), bStart);
    if (aStem != bStem)
        return aStem < bStem;
    // With equal stems, fewer digits come first: "ttyUSB9" has one digit and "ttyUSB10" two, so
    // ttyUSB9 sorts first; equal lengths compare as text.
    if (a.size() - aStart != b.size() - bStart)
        return a.size() - aStart < b.size() - bStart;
    return a < b;
}

std::vector<std::string> Entries(const std::filesystem::path& folder, bool serialOnly) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // With serialOnly false, as for serial/by-id, every entry is kept whatever its name.
        if (!serialOnly || name.starts_with("ttyUSB") || name.starts_with("ttyACM"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), ComesBefore);
    return names;
}

} // namespace

std::vector<std::string> SerialPorts(const std::filesystem::path& devices) {
    std::vector<std::string> ports;
    for (const std::string& name : Entries(devices, true))
        ports.push_back((devices / name).string());
    const std::filesystem::path lasting = devices / "serial" / "by-id";
    for (const std::string& name : Entries(lasting, false))
        ports.push_back((lasting / name).string());
    return ports;
}

} // namespace quorvel
