#pragma once

#include <string_view>

namespace quorvel {

/// The tables app/instruction_facts.tsv and app/instruction_descriptions.tsv,
/// byte for byte, as built into the program.
std::string_view InstructionFactsTable();
std::string_view InstructionDescriptionsTable();

} // namespace quorvel
