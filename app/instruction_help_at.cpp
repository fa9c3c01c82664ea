/*
 * Finds the built-in instruction help for a text position's line, returning empty text for a line
 * outside the document.
 */
#include "instruction_help_at.h"

#include "assembly/instruction_help.h"

#include "editor/core/editor_engine.h"

namespace quorvel {

std::string InstructionHelpAt(const TEditorEngine& engine, TTextPos pos) {
    if (pos.line < 0 || pos.line >= engine.Lines().Count())
        return {};
    return TInstructionHelp::BuiltIn().HelpAt(engine.Lines()[pos.line], pos.column);
}

} // namespace quorvel
