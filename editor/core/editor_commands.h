#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

class TEditorEngine;

/// The editor's command set: what a key of the key table, a menu entry or a
/// test asks the editor to do.
enum class TEditorCommand : std::uint8_t {
    ecNone,
    ecLeft,
    ecRight,
    ecUp,
    ecDown,
    ecWordLeft,
    ecWordRight,
    ecLineStart,
    ecLineEnd,
    ecPageUp,
    ecPageDown,
    ecPageTop,
    ecPageBottom,
    ecEditorTop,
    ecEditorBottom,
    ecSelLeft,
    ecSelRight,
    ecSelUp,
    ecSelDown,
    ecSelWordLeft,
    ecSelWordRight,
    ecSelLineStart,
    ecSelLineEnd,
    ecSelPageUp,
    ecSelPageDown,
    ecSelPageTop,
    ecSelPageBottom,
    ecSelEditorTop,
    ecSelEditorBottom,
    ecScrollUp,
    ecScrollDown,
    ecToggleMode,
    ecCopy,
    ecCut,
    ecPaste,
    ecDeleteChar,
    ecDeleteLastChar,
    ecDeleteLastWord,
    ecDeleteWord,
    ecDeleteLine,
    ecDeleteEOL,
    ecUndo,
    ecRedo,
    ecLineBreak,
    ecInsertLine,
    ecTab,
    ecShiftTab,
    ecContextHelp,
    ecSelectAll,
    ecBlockIndent,
    ecBlockUnindent,
    ecGotoMarker0,
    ecGotoMarker1,
    ecGotoMarker2,
    ecGotoMarker3,
    ecGotoMarker4,
    ecGotoMarker5,
    ecGotoMarker6,
    ecGotoMarker7,
    ecGotoMarker8,
    ecGotoMarker9,
    ecSetMarker0,
    ecSetMarker1,
    ecSetMarker2,
    ecSetMarker3,
    ecSetMarker4,
    ecSetMarker5,
    ecSetMarker6,
    ecSetMarker7,
    ecSetMarker8,
    ecSetMarker9,
    ecNormalSelect,
    ecColumnSelect,
    ecLineSelect,
    ecMatchBracket,
};

/// One command of the command set, with everything the editor needs to run it.
struct TEditorCommandRow {
    TEditorCommand id;
    /// The name the key table lists it by ("ecSelWordLeft").
    std::string_view name;
    /// What it does, handed `argument`; commands that share a handler differ
    /// in the argument (a bookmark's number, a direction) or in
    /// `extendsSelection`. `ecNone` has none.
    void (*run)(TEditorEngine& editor, int argument);
    int argument;
    bool changesText;
    /// The selection's anchor stays where it was while the caret moves.
    bool extendsSelection;
    bool allowedWhileReadOnly;
};

/// The command set, one row per command, in the order of the ids.
std::span<const TEditorCommandRow> EditorCommandTable();

/// The command's row; `ecNone`'s for a value outside the command set.
const TEditorCommandRow& CommandRow(TEditorCommand command);

/// The command's name as the key table lists it ("ecSelWordLeft").
inline std::string_view CommandName(TEditorCommand command) {
    return CommandRow(command).name;
}

/// The number of commands, `ecNone` included; they run from 0 to this minus one.
inline constexpr int kEditorCommandCount = static_cast<int>(TEditorCommand::ecMatchBracket) + 1;

} // namespace quorvel
