/*
 * Builds a constant table with one row per editor command, holding its name, a runner that calls
 * into the engine, an int argument for that runner and three flags. CommandRow finds a row by the
 * command's value, so the rows must stand in the enum's order, which static asserts check at
 * compile time. KeyDown turns a key and shift state into a command through the keystroke bindings
 * and hands it to ExecuteCommand. ExecuteCommand skips rows without a runner and editing rows the
 * editor cannot carry out, runs the rest, and for selecting rows restores the anchor the runner
 * moved.
 */
#include "editor_commands.h"

#include "editor_engine.h"

#include <cstddef>
#include <iterator>

namespace quorvel {

namespace {

using enum TEditorCommand;
using TRun = void (*)(TEditorEngine& editor, int argument);

/// A command that leaves the text as it is; a movement takes the anchor along.
constexpr TEditorCommandRow Acts(TEditorCommand id, std::string_view name, TRun run,
                                 int argument = 0) {
    // Used for movements and for other commands that leave the text alone, such as copy, scroll
    // and toggle mode; ExecuteCommand runs these rows even while the editor cannot edit.
    return {id, name, run, argument, false, false, true};
}

/// A movement that selects on from where the anchor stays.
constexpr TEditorCommandRow Extends(TEditorCommand id, std::string_view name, TRun run,
                                    int argument = 0) {
    // Same as Acts except for the selecting flag: ExecuteCommand saves the anchor before the run
    // and sets it back after, so ecSelLeft moves the caret one character left while the anchor
    // stays, widening the selection by one.
    return {id, name, run, argument, false, true, true};
}

/// A command that changes the text, and so does nothing while read-only.
constexpr TEditorCommandRow Edits(TEditorCommand id, std::string_view name, TRun run,
                                  int argument = 0) {
    // ExecuteCommand skips these rows when CanEdit() fails; cut and paste also check CanEdit
    // themselves, so calling them directly stays guarded too.
    return {id, name, run, argument, true, false, false};
}

// A selection mode travels through the row's int argument and is cast back to TSelectionMode in
// the selectionMode runner below.
constexpr int ModeArgument(TSelectionMode mode) {
    return static_cast<int>(mode);
}

} // namespace

std::span<const TEditorCommandRow> EditorCommandTable() {
    using E = TEditorEngine;
    // Movements go to their place with the anchor; the rows that extend the
    // selection put the anchor back afterwards (ExecuteCommand).
    constexpr TRun left = [](E& e, int) { e.MoveCaretTo(e.CharLeftOf(e.caret_)); };
    // Each runner is a captureless lambda, so it converts to a plain function pointer and can sit
    // in the constexpr table.
    constexpr TRun right = [](E& e, int) { e.MoveCaretTo(e.CharRightOf(e.caret_)); };
    // The row argument gives the direction and distance: -1 for up, 1 for down, so one runner
    // serves ecUp, ecDown and their selecting forms.
    constexpr TRun lines = [](E& e, int n) { e.MoveCaretTo(e.LinesAway(e.caret_, n)); };
    constexpr TRun wordLeft = [](E& e, int) { e.MoveCaretTo(e.WordLeftOf(e.caret_)); };
    constexpr TRun wordRight = [](E& e, int) { e.MoveCaretTo(e.WordRightOf(e.caret_)); };
    constexpr TRun lineStart = [](E& e, int) { e.MoveCaretTo({e.caret_.line, 0}); };
    // LineLength as byte column puts the caret behind the line's last byte: on a line of 5 bytes
    // it lands at column 5.
    constexpr TRun lineEnd = [](E& e, int) {
        e.MoveCaretTo({e.caret_.line, e.LineLength(e.caret_.line)});
    };
    // Unlike the other movements, MovePage gets only the direction and works out the target
    // itself.
    constexpr TRun page = [](E& e, int n) { e.MovePage(n); };
    constexpr TRun pageTop = [](E& e, int) { e.MoveCaretTo(e.PageTopOf(e.caret_)); };
    constexpr TRun pageBottom = [](E& e, int) { e.MoveCaretTo(e.PageBottomOf(e.caret_)); };
    constexpr TRun editorTop = [](E& e, int) { e.MoveCaretTo({0, 0}); };
    constexpr TRun editorBottom = [](E& e, int) { e.MoveCaretTo(e.TextEnd()); };
    // Scrolls by the row argument, -1 or 1; as an Acts row ExecuteCommand does not put the anchor
    // back afterwards.
    constexpr TRun scroll = [](E& e, int n) { e.ScrollBy(n); };
    constexpr TRun toggleMode = [](E& e, int) { e.SetInsertMode(!e.InsertMode()); };
    constexpr TRun copy = [](E& e, int) { e.CopyToClipboard(); };
    constexpr TRun cut = [](E& e, int) { e.CutToClipboard(); };
    constexpr TRun paste = [](E& e, int) { e.PasteFromClipboard(); };
    constexpr TRun deleteChar = [](E& e, int) { e.DeleteChar(); };
    constexpr TRun deleteLastChar = [](E& e, int) { e.DeleteLastChar(); };
    constexpr TRun deleteWordBefore = [](E& e, int) { e.DeleteWordBefore(); };
    constexpr TRun deleteWordAfter = [](E& e, int) { e.DeleteWordAfter(); };
    constexpr TRun deleteLine = [](E& e, int) { e.DeleteLine(); };
    constexpr TRun deleteToEndOfLine = [](E& e, int) { e.DeleteToEndOfLine(); };
    constexpr TRun undo = [](E& e, int) { e.Undo(); };
    constexpr TRun redo = [](E& e, int) { e.Redo(); };
    // The argument becomes the bool: 1 for ecLineBreak passes true, 0 for ecInsertLine passes
    // false.
    constexpr TRun lineBreak = [](E& e, int moveCaret) { e.InsertLineBreak(moveCaret != 0); };
    constexpr TRun tab = [](E& e, int) { e.InsertTab(); };
    constexpr TRun shiftTab = [](E& e, int) { e.ShiftTab(); };
    // OnContextHelp is an optional callback; with none set the command does nothing.
    constexpr TRun contextHelp = [](E& e, int) {
        if (e.OnContextHelp)
            e.OnContextHelp();
    };
    constexpr TRun selectAll = [](E& e, int) { e.SelectAll(); };
    // 1 (ecBlockIndent) indents and 0 (ecBlockUnindent) unindents; any nonzero argument would
    // count as indent.
    constexpr TRun blockIndent = [](E& e, int indent) { e.BlockIndent(indent != 0); };
    constexpr TRun gotoMarker = [](E& e, int index) { e.GotoMarker(index); };
    constexpr TRun setMarker = [](E& e, int index) { e.SetMarker(index); };
    constexpr TRun selectionMode = [](E& e, int mode) {
        e.SetSelectionMode(static_cast<TSelectionMode>(mode));
    };
    constexpr TRun matchBracket = [](E& e, int) { e.MatchBracket(); };

    // Static, so the span returned below refers to storage that lasts for the whole program.
    static constexpr TEditorCommandRow kRows[] = {
        Acts(ecNone, "ecNone", nullptr),
        Acts(ecLeft, "ecLeft", left),
        Acts(ecRight, "ecRight", right),
        Acts(ecUp, "ecUp", lines, -1),
        Acts(ecDown, "ecDown", lines, 1),
        Acts(ecWordLeft, "ecWordLeft", wordLeft),
        Acts(ecWordRight, "ecWordRight", wordRight),
        Acts(ecLineStart, "ecLineStart", lineStart),
        Acts(ecLineEnd, "ecLineEnd", lineEnd),
        Acts(ecPageUp, "ecPageUp", page, -1),
        Acts(ecPageDown, "ecPageDown", page, 1),
        Acts(ecPageTop, "ecPageTop", pageTop),
        Acts(ecPageBottom, "ecPageBottom", pageBottom),
        Acts(ecEditorTop, "ecEditorTop", editorTop),
        Acts(ecEditorBottom, "ecEditorBottom", editorBottom),
        Extends(ecSelLeft, "ecSelLeft", left),
        Extends(ecSelRight, "ecSelRight", right),
        Extends(ecSelUp, "ecSelUp", lines, -1),
        Extends(ecSelDown, "ecSelDown", lines, 1),
        Extends(ecSelWordLeft, "ecSelWordLeft", wordLeft),
        Extends(ecSelWordRight, "ecSelWordRight", wordRight),
        Extends(ecSelLineStart, "ecSelLineStart", lineStart),
        Extends(ecSelLineEnd, "ecSelLineEnd", lineEnd),
        Extends(ecSelPageUp, "ecSelPageUp", page, -1),
        Extends(ecSelPageDown, "ecSelPageDown", page, 1),
        Extends(ecSelPageTop, "ecSelPageTop", pageTop),
        Extends(ecSelPageBottom, "ecSelPageBottom", pageBottom),
        Extends(ecSelEditorTop, "ecSelEditorTop", editorTop),
        Extends(ecSelEditorBottom, "ecSelEditorBottom", editorBottom),
        Acts(ecScrollUp, "ecScrollUp", scroll, -1),
        Acts(ecScrollDown, "ecScrollDown", scroll, 1),
        Acts(ecToggleMode, "ecToggleMode", toggleMode),
        Acts(ecCopy, "ecCopy", copy),
        Edits(ecCut, "ecCut", cut),
        Edits(ecPaste, "ecPaste", paste),
        Edits(ecDeleteChar, "ecDeleteChar", deleteChar),
        Edits(ecDeleteLastChar, "ecDeleteLastChar", deleteLastChar),
        Edits(ecDeleteLastWord, "ecDeleteLastWord", deleteWordBefore),
        Edits(ecDeleteWord, "ecDeleteWord", deleteWordAfter),
        Edits(ecDeleteLine, "ecDeleteLine", deleteLine),
        Edits(ecDeleteEOL, "ecDeleteEOL", deleteToEndOfLine),
        Edits(ecUndo, "ecUndo", undo),
        Edits(ecRedo, "ecRedo", redo),
        Edits(ecLineBreak, "ecLineBreak", lineBreak, 1),
        Edits(ecInsertLine, "ecInsertLine", lineBreak, 0),
        Edits(ecTab, "ecTab", tab),
        // Only moves the caret, but as Tab's partner it is a typing key that
        // does nothing while read-only.
        {ecShiftTab, "ecShiftTab", shiftTab, 0, false, false, false},
        Acts(ecContextHelp, "ecContextHelp", contextHelp),
        Acts(ecSelectAll, "ecSelectAll", selectAll),
        Edits(ecBlockIndent, "ecBlockIndent", blockIndent, 1),
        Edits(ecBlockUnindent, "ecBlockUnindent", blockIndent, 0),
        Acts(ecGotoMarker0, "ecGotoMarker0", gotoMarker, 0),
        Acts(ecGotoMarker1, "ecGotoMarker1", gotoMarker, 1),
        Acts(ecGotoMarker2, "ecGotoMarker2", gotoMarker, 2),
        Acts(ecGotoMarker3, "ecGotoMarker3", gotoMarker, 3),
        Acts(ecGotoMarker4, "ecGotoMarker4", gotoMarker, 4),
        Acts(ecGotoMarker5, "ecGotoMarker5", gotoMarker, 5),
        Acts(ecGotoMarker6, "ecGotoMarker6", gotoMarker, 6),
        Acts(ecGotoMarker7, "ecGotoMarker7", gotoMarker, 7),
        Acts(ecGotoMarker8, "ecGotoMarker8", gotoMarker, 8),
        Acts(ecGotoMarker9, "ecGotoMarker9", gotoMarker, 9),
        Acts(ecSetMarker0, "ecSetMarker0", setMarker, 0),
        Acts(ecSetMarker1, "ecSetMarker1", setMarker, 1),
        Acts(ecSetMarker2, "ecSetMarker2", setMarker, 2),
        Acts(ecSetMarker3, "ecSetMarker3", setMarker, 3),
        Acts(ecSetMarker4, "ecSetMarker4", setMarker, 4),
        Acts(ecSetMarker5, "ecSetMarker5", setMarker, 5),
        Acts(ecSetMarker6, "ecSetMarker6", setMarker, 6),
        Acts(ecSetMarker7, "ecSetMarker7", setMarker, 7),
        Acts(ecSetMarker8, "ecSetMarker8", setMarker, 8),
        Acts(ecSetMarker9, "ecSetMarker9", setMarker, 9),
        Acts(ecNormalSelect, "ecNormalSelect", selectionMode,
             ModeArgument(TSelectionMode::smNormal)),
        Acts(ecColumnSelect, "ecColumnSelect", selectionMode,
             ModeArgument(TSelectionMode::smColumn)),
        Acts(ecLineSelect, "ecLineSelect", selectionMode, ModeArgument(TSelectionMode::smLine)),
        Acts(ecMatchBracket, "ecMatchBracket", matchBracket),
    };
    // Row i is command i: the lookup below indexes the table.
    static_assert(std::size(kRows) == kEditorCommandCount);
    // Runs at compile time: a row out of order stops the build, for example swapping the ecUp and
    // ecDown rows leaves row 3 holding id 4.
    static_assert([] {
        for (std::size_t i = 0; i < std::size(kRows); ++i)
            if (static_cast<std::size_t>(kRows[i].id) != i)
                return false;
        return true;
    }());
    return kRows;
}

const TEditorCommandRow& CommandRow(TEditorCommand command) {
    const std::span<const TEditorCommandRow> table = EditorCommandTable();
    const auto index = static_cast<std::size_t>(command);
    // A command value past the table falls back to row 0, ecNone, whose null runner makes
    // ExecuteCommand return without doing anything.
    return table[index < table.size() ? index : 0];
}

bool TEditorEngine::KeyDown(std::uint16_t key, TShiftState shift) {
    // The callback sees every key before the lookup, including key 0 and keys with no binding.
    if (OnKeyDown)
        OnKeyDown(key, shift);
    // Key 0 counts as handled without any lookup.
    if (key == 0)
        return true;
    // A shortcut holds the key in its low byte: a larger code has no binding
    // and must not pass for the key it equals in that byte.
    if (key > 0xFF)
        return false;
    // FindCommand returns ecNone when keystrokes_ binds nothing to this key and shift state; the
    // key is then reported as unhandled.
    const TEditorCommand command = FindCommand(keystrokes_, ShortCut(key, shift));
    if (command == ecNone)
        return false;
    ExecuteCommand(command);
    return true;
}

void TEditorEngine::ExecuteCommand(TEditorCommand command) {
    // The TOperation object spans the whole command, the runner included.
    TOperation operation(*this);
    const TEditorCommandRow& row = CommandRow(command);
    // ecNone and out-of-range commands have no runner; Edits rows and ecShiftTab stop here while
    // CanEdit() is false.
    if (!row.run || (!row.allowedWhileReadOnly && !CanEdit()))
        return;
    // Saved before the run because movement runners take the anchor along; for a selecting row
    // ecSelRight from caret (2,4) with anchor (2,1) ends with caret (2,5) and anchor back at
    // (2,1).
    const TTextPos anchor = anchor_;
    row.run(*this, row.argument);
    if (row.extendsSelection)
        SetCaretAndAnchor(caret_, anchor);
}

} // namespace quorvel
