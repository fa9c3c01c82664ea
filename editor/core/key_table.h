#pragma once

#include "editor_commands.h"
#include "key_codes.h"

#include <span>

namespace quorvel {

/// One binding of the key table: a shortcut and the command it runs.
struct TKeyBinding {
    TShortCut shortCut;
    TEditorCommand command;
};

/// The editor's key table, in its fixed order. A command may have several keys.
std::span<const TKeyBinding> DefaultKeyTable();

/// The command bound to `shortCut` in `table` (the first binding wins), or
/// `ecNone`.
TEditorCommand FindCommand(std::span<const TKeyBinding> table, TShortCut shortCut);

/// True for the character codes a key may type: 32 and up, without 127.
constexpr bool IsTypedChar(unsigned char code) {
    return code >= 32 && code != 127;
}

} // namespace quorvel
