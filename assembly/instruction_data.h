#pragma once

#include <string_view>

namespace quorvel {

/// The tables assembly/instruction_facts.tsv and assembly/instruction_descriptions.tsv,
/// byte for byte, as built into the program.
std::string_view InstructionFactsTable();
std::string_view InstructionDescriptionsTable();

} // namespace quorvel
