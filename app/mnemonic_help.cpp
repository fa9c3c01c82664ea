/*
 * Looks up instruction help for the word at a text position, and answers empty for a line outside
 * the document.
 */
#include "mnemonic_help.h"

#include "assembly/instruction_help.h"

#include "editor/core/editor_engine.h"

namespace quorvel {

std::string MnemonicHelpAt(const TEditorEngine& engine, TTextPos pos) {
    if (pos.line < 0 || pos.line >= engine.Lines().Count())
        return {};
    return TInstructionHelp::BuiltIn().HelpAt(engine.Lines()[pos.line], pos.column);
}

} // namespace quorvel
