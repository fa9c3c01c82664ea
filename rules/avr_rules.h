#pragma once

#include <string_view>

namespace quorvel {

/// The AVR assembler rule set as rule markup, exactly as the file
/// rules/avr_rules.markup holds it (built into the program).
std::string_view AvrRuleMarkup();

} // namespace quorvel
