#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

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

/// The command's name as the key table lists it ("ecSelWordLeft").
std::string_view CommandName(TEditorCommand command);

/// The number of commands, `ecNone` included; they run from 0 to this minus one.
inline constexpr int kEditorCommandCount = static_cast<int>(TEditorCommand::ecMatchBracket) + 1;

} // namespace quorvel
