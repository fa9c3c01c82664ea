#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

/// avrdude's part id for a device as the assembler names it ("ATmega328P"
/// is "m328p", "ATtiny13A" "t13a", "AT90S8515" "8515"); nothing for a
/// family whose ids follow no rule. Whether avrdude knows the part is its
/// own to say.
std::optional<std::string> AvrdudePartOf(std::string_view device);

} // namespace quorvel
