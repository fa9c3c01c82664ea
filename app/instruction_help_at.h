#pragma once

#include "editor/core/text_pos.h"

#include <string>

namespace quorvel {

class TEditorEngine;

/// The instruction help for the name at `pos`, in UTF-8: only for a whole
/// name in the instruction position of its line (so a label, an operand, a
/// directive's name or a comment that spells a mnemonic gets none).
std::string InstructionHelpAt(const TEditorEngine& engine, TTextPos pos);

} // namespace quorvel
