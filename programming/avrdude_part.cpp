/*
 * Maps an assembler device name to avrdude's part id by a family table. The first family whose
 * name starts the device, in any case, gives the id prefix, and the lower-cased model after it is
 * appended. The model must start with a digit and hold only letters and digits, or there is no id.
 */
#include "avrdude_part.h"

#include <array>
#include <cctype>
#include <utility>

namespace quorvel {

namespace {

// The families by the start of the device's name and the start of their part
// ids; longer names first, where one starts another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kFamilies = {{
    {"ATmega", "m"},
    {"ATtiny", "t"},
    {"ATxmega", "x"},
    {"AT90CAN", "c"},
    {"AT90PWM", "pwm"},
    {"AT90USB", "usb"},
    {"AT90S", ""},
}};

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> AvrdudePartOf(std::string_view device) {
    // E.g. "ATmega328P" matches "ATmega", leaving model "328P", so the id is "m" + "328p".
    for (const auto& [family, id] : kFamilies) {
        if (!StartsWithIgnoringCase(device, family))
            continue;
        const std::string_view model = device.substr(family.size());
        // Once a family matched, a bad model ends the search at once instead of trying later
        // families: "ATmegaX" gives nothing.
        if (model.empty() || !std::isdigit(static_cast<unsigned char>(model.front())))
            return std::nullopt;
        std::string part(id);
        for (const char c : model) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return std::nullopt;
            part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return part;
    }
    return std::nullopt;
}

} // namespace quorvel
