/*
 * Holds the editor's fixed key bindings and looks up the command for a shortcut. Small constexpr
 * helpers build each TShortCut by OR-ing modifier bits from key_codes.h onto a virtual key code,
 * and Letter and Digit turn a character into its key code. FindCommand scans the table in order
 * and returns the first match, or ecNone when nothing matches.
 */
#include "key_table.h"

#include <array>

namespace quorvel {

namespace {

using enum TEditorCommand;

constexpr TShortCut Key(std::uint16_t key) {
    return key;
}
// Each helper uses the same bit layout that ShortCut builds from a shift state, so table keys and
// pressed keys compare directly. For example, Ctrl(Letter('Z')) is 90 | 0x4000.
constexpr TShortCut Shift(std::uint16_t key) {
    return static_cast<TShortCut>(key | scShift);
}
constexpr TShortCut Ctrl(std::uint16_t key) {
    return static_cast<TShortCut>(key | scCtrl);
}
constexpr TShortCut Alt(std::uint16_t key) {
    return static_cast<TShortCut>(key | scAlt);
}
constexpr TShortCut CtrlShift(std::uint16_t key) {
    return static_cast<TShortCut>(key | scCtrl | scShift);
}
constexpr TShortCut ShiftAlt(std::uint16_t key) {
    return static_cast<TShortCut>(key | scShift | scAlt);
}
// Expects an uppercase letter; 'Z' gives 65 + 25 = 90.
constexpr std::uint16_t Letter(char letter) {
    return static_cast<std::uint16_t>(vk::LetterA + (letter - 'A'));
}
// Expects 0 to 9; Digit(7) gives 48 + 7 = 55.
constexpr std::uint16_t Digit(int digit) {
    return static_cast<std::uint16_t>(vk::Digit0 + digit);
}

// The count 82 must match the entries listed. Several commands have more than one key, such as
// ecLineBreak on Return, Shift+Return and Ctrl+M, but no two entries share a shortcut.
constexpr std::array<TKeyBinding, 82> kKeyTable = {{
    {Key(vk::Up), ecUp},
    {Shift(vk::Up), ecSelUp},
    {Ctrl(vk::Up), ecScrollUp},
    {Key(vk::Down), ecDown},
    {Shift(vk::Down), ecSelDown},
    {Ctrl(vk::Down), ecScrollDown},
    {Key(vk::Left), ecLeft},
    {Shift(vk::Left), ecSelLeft},
    {Ctrl(vk::Left), ecWordLeft},
    {CtrlShift(vk::Left), ecSelWordLeft},
    {Key(vk::Right), ecRight},
    {Shift(vk::Right), ecSelRight},
    {Ctrl(vk::Right), ecWordRight},
    {CtrlShift(vk::Right), ecSelWordRight},
    {Key(vk::Next), ecPageDown},
    {Shift(vk::Next), ecSelPageDown},
    {Ctrl(vk::Next), ecPageBottom},
    {CtrlShift(vk::Next), ecSelPageBottom},
    {Key(vk::Prior), ecPageUp},
    {Shift(vk::Prior), ecSelPageUp},
    {Ctrl(vk::Prior), ecPageTop},
    {CtrlShift(vk::Prior), ecSelPageTop},
    {Key(vk::Home), ecLineStart},
    {Shift(vk::Home), ecSelLineStart},
    {Ctrl(vk::Home), ecEditorTop},
    {CtrlShift(vk::Home), ecSelEditorTop},
    {Key(vk::End), ecLineEnd},
    {Shift(vk::End), ecSelLineEnd},
    {Ctrl(vk::End), ecEditorBottom},
    {CtrlShift(vk::End), ecSelEditorBottom},
    {Key(vk::Insert), ecToggleMode},
    {Ctrl(vk::Insert), ecCopy},
    {Shift(vk::Delete), ecCut},
    {Shift(vk::Insert), ecPaste},
    {Key(vk::Delete), ecDeleteChar},
    {Key(vk::Back), ecDeleteLastChar},
    {Shift(vk::Back), ecDeleteLastChar},
    {Ctrl(vk::Back), ecDeleteLastWord},
    {Alt(vk::Back), ecUndo},
    {ShiftAlt(vk::Back), ecRedo},
    {Key(vk::Return), ecLineBreak},
    {Shift(vk::Return), ecLineBreak},
    {Key(vk::Tab), ecTab},
    {Shift(vk::Tab), ecShiftTab},
    {Ctrl(vk::F1), ecContextHelp},
    {Ctrl(Letter('A')), ecSelectAll},
    {Ctrl(Letter('C')), ecCopy},
    {Ctrl(Letter('V')), ecPaste},
    {Ctrl(Letter('X')), ecCut},
    {CtrlShift(Letter('I')), ecBlockIndent},
    {CtrlShift(Letter('U')), ecBlockUnindent},
    {Ctrl(Letter('M')), ecLineBreak},
    {Ctrl(Letter('N')), ecInsertLine},
    {Ctrl(Letter('T')), ecDeleteWord},
    {Ctrl(Letter('Y')), ecDeleteLine},
    {CtrlShift(Letter('Y')), ecDeleteEOL},
    {Ctrl(Letter('Z')), ecUndo},
    {CtrlShift(Letter('Z')), ecRedo},
    {Ctrl(Digit(0)), ecGotoMarker0},
    {Ctrl(Digit(1)), ecGotoMarker1},
    {Ctrl(Digit(2)), ecGotoMarker2},
    {Ctrl(Digit(3)), ecGotoMarker3},
    {Ctrl(Digit(4)), ecGotoMarker4},
    {Ctrl(Digit(5)), ecGotoMarker5},
    {Ctrl(Digit(6)), ecGotoMarker6},
    {Ctrl(Digit(7)), ecGotoMarker7},
    {Ctrl(Digit(8)), ecGotoMarker8},
    {Ctrl(Digit(9)), ecGotoMarker9},
    {CtrlShift(Digit(0)), ecSetMarker0},
    {CtrlShift(Digit(1)), ecSetMarker1},
    {CtrlShift(Digit(2)), ecSetMarker2},
    {CtrlShift(Digit(3)), ecSetMarker3},
    {CtrlShift(Digit(4)), ecSetMarker4},
    {CtrlShift(Digit(5)), ecSetMarker5},
    {CtrlShift(Digit(6)), ecSetMarker6},
    {CtrlShift(Digit(7)), ecSetMarker7},
    {CtrlShift(Digit(8)), ecSetMarker8},
    {CtrlShift(Digit(9)), ecSetMarker9},
    {CtrlShift(Letter('N')), ecNormalSelect},
    {CtrlShift(Letter('C')), ecColumnSelect},
    {CtrlShift(Letter('L')), ecLineSelect},
    {CtrlShift(Letter('B')), ecMatchBracket},
}};

} // namespace

std::span<const TKeyBinding> DefaultKeyTable() {
    // The span views the namespace-level constexpr array, so it stays valid for the whole program.
    return kKeyTable;
}

TEditorCommand FindCommand(std::span<const TKeyBinding> table, TShortCut shortCut) {
    // A linear scan over the entries in order. The shortCut must use the same bit layout, for
    // example one built by ShortCut(key, shift).
    for (const TKeyBinding& binding : table)
        if (binding.shortCut == shortCut)
            return binding.command;
    return ecNone;
}

} // namespace quorvel
