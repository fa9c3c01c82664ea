#pragma once

#include "editor/core/text_pos.h"

#include <string>

namespace quorvel {

class TEditorEngine;
class TRuleHighlighter;

/// The instruction help for the word at `pos`, in UTF-8: only for a word that
/// `rules` colour as one of their keyword groups (so a label or a comment
/// that happens to spell a mnemonic gets none) and that is an instruction.
std::string MnemonicHelpAt(const TEditorEngine& engine, const TRuleHighlighter& rules,
                           TTextPos pos);

} // namespace quorvel
