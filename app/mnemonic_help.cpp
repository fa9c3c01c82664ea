#include "mnemonic_help.h"

#include "assembly/instruction_help.h"

#include "editor/core/editor_engine.h"
#include "highlighter/rule_highlighter.h"

#include <algorithm>

namespace quorvel {

std::string MnemonicHelpAt(const TEditorEngine& engine, const TRuleHighlighter& rules,
                           TTextPos pos) {
    const std::optional<TTokenAtPos> token = engine.TokenAt(pos);
    if (!token || token->style == nullptr)
        return {};
    const auto& groups = rules.RootRange().KW();
    const bool keyword = std::any_of(groups.begin(), groups.end(), [&](const auto& group) {
        return group->Attri == token->style;
    });
    if (!keyword)
        return {};
    return TInstructionHelp::BuiltIn().HelpText(token->text);
}

} // namespace quorvel
