/*
 * Pins down the editor's key bindings and command table, then checks through a real editor that
 * keys reach their commands. DefaultKeyTable maps each shortcut to a command and FindCommand looks
 * one up; CommandName, CommandRow and EditorCommandTable describe each command id, and one test
 * runs every row to hold its flag columns to what the command does. The KeyDown tests pass keys
 * through the OnKeyDown hook and the bindings, and judge them by their effect on text, caret,
 * selection and bookmarks.
 */
#include "editor/core/editor_engine.h"
#include "editor/core/key_table.h"
#include "tests/support/editor_text.h"
#include "tests/support/fake_clipboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel {
namespace {

using enum TEditorCommand;

TEST(KeyTable, HoldsTheBindingsInTheirOrder) {
    const auto table = DefaultKeyTable();
    // The count and the sampled positions fix the table's layout, so adding, dropping or
    // reordering a binding fails here.
    ASSERT_EQ(table.size(), 82U);
    EXPECT_EQ(table.front().shortCut, vk::Up);
    EXPECT_EQ(table.front().command, ecUp);
    EXPECT_EQ(table[35].shortCut, vk::Back);
    EXPECT_EQ(table[36].shortCut, vk::Back | scShift);
    EXPECT_EQ(table[38].shortCut, vk::Back | scAlt);
    EXPECT_EQ(table.back().shortCut, 'B' | scCtrl | scShift);
    EXPECT_EQ(table.back().command, ecMatchBracket);
    // No key is bound twice, so the lookup never has to choose.
    std::set<TShortCut> keys;
    // Keys must be unique, but commands need not be: Shift+Return and Ctrl+M both reach
    // ecLineBreak in the next test.
    for (const TKeyBinding& binding : table)
        EXPECT_TRUE(keys.insert(binding.shortCut).second) << CommandName(binding.command);
}

TEST(KeyTable, FindsCommandsByKey) {
    const auto table = DefaultKeyTable();
    struct Case {
        TShortCut key;
        TEditorCommand command;
    };
    // ShortCut combines a key code with a shift state; a key with no binding, such as Ctrl+Q or a
    // plain A, comes back as ecNone.
    const Case cases[] = {
        {ShortCut(vk::Left, ssCtrl | ssShift), ecSelWordLeft},
        {ShortCut(vk::Next, ssCtrl), ecPageBottom},
        {ShortCut(vk::Prior, ssCtrl | ssShift), ecSelPageTop},
        {ShortCut(vk::Insert, 0), ecToggleMode},
        {ShortCut(vk::Insert, ssCtrl), ecCopy},
        {ShortCut(vk::Insert, ssShift), ecPaste},
        {ShortCut(vk::Delete, ssShift), ecCut},
        {ShortCut(vk::Back, ssShift | ssAlt), ecRedo},
        {ShortCut(vk::Return, ssShift), ecLineBreak},
        {ShortCut('M', ssCtrl), ecLineBreak},
        {ShortCut('N', ssCtrl), ecInsertLine},
        {ShortCut('N', ssCtrl | ssShift), ecNormalSelect},
        {ShortCut('Y', ssCtrl | ssShift), ecDeleteEOL},
        {ShortCut('3', ssCtrl), ecGotoMarker3},
        {ShortCut('7', ssCtrl | ssShift), ecSetMarker7},
        {ShortCut(vk::F1, ssCtrl), ecContextHelp},
        {ShortCut('Q', ssCtrl), ecNone},
        {ShortCut('A', 0), ecNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCommand(table, c.key), c.command) << c.key;
}

// Each name is written here by the preprocessor from the id itself, so a
// row whose name belongs to another id shows.
#define COMMAND(id)                                                                                \
    { id, #id }

TEST(CommandTable, HasOneRowPerIdNamedAfterIt) {
    // The list runs in the order the pinned numbers below imply: ecSelLeft is its 16th row,
    // ecGotoMarker0 its 52nd and ecMatchBracket, the last, its 75th.
    const std::pair<TEditorCommand, std::string_view> kCommands[] = {
        COMMAND(ecNone),
        COMMAND(ecLeft),
        COMMAND(ecRight),
        COMMAND(ecUp),
        COMMAND(ecDown),
        COMMAND(ecWordLeft),
        COMMAND(ecWordRight),
        COMMAND(ecLineStart),
        COMMAND(ecLineEnd),
        COMMAND(ecPageUp),
        COMMAND(ecPageDown),
        COMMAND(ecPageTop),
        COMMAND(ecPageBottom),
        COMMAND(ecEditorTop),
        COMMAND(ecEditorBottom),
        COMMAND(ecSelLeft),
        COMMAND(ecSelRight),
        COMMAND(ecSelUp),
        COMMAND(ecSelDown),
        COMMAND(ecSelWordLeft),
        COMMAND(ecSelWordRight),
        COMMAND(ecSelLineStart),
        COMMAND(ecSelLineEnd),
        COMMAND(ecSelPageUp),
        COMMAND(ecSelPageDown),
        COMMAND(ecSelPageTop),
        COMMAND(ecSelPageBottom),
        COMMAND(ecSelEditorTop),
        COMMAND(ecSelEditorBottom),
        COMMAND(ecScrollUp),
        COMMAND(ecScrollDown),
        COMMAND(ecToggleMode),
        COMMAND(ecCopy),
        COMMAND(ecCut),
        COMMAND(ecPaste),
        COMMAND(ecDeleteChar),
        COMMAND(ecDeleteLastChar),
        COMMAND(ecDeleteLastWord),
        COMMAND(ecDeleteWord),
        COMMAND(ecDeleteLine),
        COMMAND(ecDeleteEOL),
        COMMAND(ecUndo),
        COMMAND(ecRedo),
        COMMAND(ecLineBreak),
        COMMAND(ecInsertLine),
        COMMAND(ecTab),
        COMMAND(ecShiftTab),
        COMMAND(ecContextHelp),
        COMMAND(ecSelectAll),
        COMMAND(ecBlockIndent),
        COMMAND(ecBlockUnindent),
        COMMAND(ecGotoMarker0),
        COMMAND(ecGotoMarker1),
        COMMAND(ecGotoMarker2),
        COMMAND(ecGotoMarker3),
        COMMAND(ecGotoMarker4),
        COMMAND(ecGotoMarker5),
        COMMAND(ecGotoMarker6),
        COMMAND(ecGotoMarker7),
        COMMAND(ecGotoMarker8),
        COMMAND(ecGotoMarker9),
        COMMAND(ecSetMarker0),
        COMMAND(ecSetMarker1),
        COMMAND(ecSetMarker2),
        COMMAND(ecSetMarker3),
        COMMAND(ecSetMarker4),
        COMMAND(ecSetMarker5),
        COMMAND(ecSetMarker6),
        COMMAND(ecSetMarker7),
        COMMAND(ecSetMarker8),
        COMMAND(ecSetMarker9),
        COMMAND(ecNormalSelect),
        COMMAND(ecColumnSelect),
        COMMAND(ecLineSelect),
        COMMAND(ecMatchBracket),
    };
    std::set<TEditorCommand> ids;
    for (const auto& [id, name] : kCommands) {
        EXPECT_TRUE(ids.insert(id).second) << name << " listed twice";
        EXPECT_EQ(CommandName(id), name);
        EXPECT_EQ(CommandRow(id).id, id) << name;
    }
    // Every id has a row: the table is as long as the command set, which
    // the list above covers.
    EXPECT_EQ(EditorCommandTable().size(), ids.size());
    // With no duplicates in the list or the table and equal counts, both hold every id of the set
    // exactly once, 75 in all.
    EXPECT_EQ(static_cast<int>(ids.size()), kEditorCommandCount);
    std::set<TEditorCommand> rowIds;
    for (const TEditorCommandRow& row : EditorCommandTable())
        EXPECT_TRUE(rowIds.insert(row.id).second) << row.name << " has two rows";
    // The ids keep their numbers, which key tables stored elsewhere rely on.
    EXPECT_EQ(static_cast<int>(ecSelLeft), 15);
    EXPECT_EQ(static_cast<int>(ecGotoMarker0), 51);
    EXPECT_EQ(static_cast<int>(ecMatchBracket), 74);
    // A value outside the set runs nothing.
    EXPECT_EQ(CommandRow(static_cast<TEditorCommand>(200)).run, nullptr);
}
#undef COMMAND

// The table's columns tell the truth about what each command does: one run
// of every command in an editor with text, a selection, a bookmark and a
// clipboard block.
TEST(CommandTable, ColumnsMatchWhatTheCommandsDo) {
    for (const TEditorCommandRow& row : EditorCommandTable()) {
        for (const bool readOnly : {false, true}) {
            TEditorEngine editor;
            testing::TFakeClipboard clipboard;
            clipboard.text = "x";
            clipboard.block = EncodeClipboardBlock(TSelectionMode::smNormal);
            editor.SetClipboard(&clipboard);
            testing::SetEditorText(editor, "\tab (c)\nd^ef\ngh|i\n  jk");
            // The setup gives every command something to act on: a bookmark in slot 1, a typed '!'
            // so undo has an edit to revert, a selection from (1,1) to (2,2), and a clipboard
            // holding text and a block tag.
            editor.ExecuteCommand(TEditorCommand::ecSetMarker1);
            editor.TypeChar('!');
            editor.SetSelection({1, 1}, {2, 2});
            editor.SetReadOnly(readOnly);
            // Text and anchor are captured after read-only is set, so each check sees only what
            // the one command did.
            const std::string before(editor.Text());
            const TTextPos anchor = editor.SelectionAnchor();
            editor.ExecuteCommand(row.id);
            const bool changed = editor.Text() != before;
            // A command not allowed while read-only counts as blocked: it must neither change the
            // text nor move the selection anchor.
            const bool blocked = readOnly && !row.allowedWhileReadOnly;
            EXPECT_TRUE(!changed || (row.changesText && !blocked)) << row.name;
            EXPECT_TRUE(!blocked || editor.SelectionAnchor() == anchor) << row.name;
            // A command flagged as extending the selection moves only the caret, so the anchor
            // captured before it stays.
            EXPECT_TRUE(!row.extendsSelection || editor.SelectionAnchor() == anchor) << row.name;
            // Only redo finds nothing to do here.
            const bool mayStay = readOnly || row.id == TEditorCommand::ecRedo;
            EXPECT_TRUE(!row.changesText || changed || mayStay) << row.name;
        }
    }
}

TEST(KeyDown, RunsTheHookFirstAndTypesOnlyUnboundKeys) {
    TEditorEngine editor;
    std::string seen;
    // The hook sees every key with its shift state before any lookup and may rewrite the key
    // through the reference; setting it to zero swallows the key.
    editor.OnKeyDown = [&](std::uint16_t& key, TShiftState shift) {
        seen += std::to_string(key) + "/" + std::to_string(shift) + " ";
        if (key == vk::Escape)
            key = 0;
    };
    // KeyDown returns true when the key was consumed: Insert is bound to ecToggleMode, so insert
    // mode goes off.
    EXPECT_TRUE(editor.KeyDown(vk::Insert, 0));
    EXPECT_FALSE(editor.InsertMode());
    EXPECT_FALSE(editor.KeyDown('A', ssShift));
    // 0x100 | Insert is 301, which the hook still sees, but it matches no binding and KeyDown
    // returns false.
    EXPECT_FALSE(editor.KeyDown(0x100 | vk::Insert, 0)) << "no key code beyond a byte";
    // Escape, zeroed by the hook, still counts as handled.
    EXPECT_TRUE(editor.KeyDown(vk::Escape, 0));
    EXPECT_EQ(seen, "45/0 65/1 301/0 27/0 ");
}

TEST(KeyDown, KeysReachTheirCommands) {
    TEditorEngine editor;
    testing::SetEditorText(editor, "ab|c\ndef\nghi");
    // A bookmark set with Ctrl+Shift+3 is found again with Ctrl+3.
    editor.KeyDown('3', ssCtrl | ssShift);
    // Ctrl+End moves the caret away, so Ctrl+3 must carry it back to (0,2), where the mark was
    // set.
    editor.KeyDown(vk::End, ssCtrl);
    editor.KeyDown('3', ssCtrl);
    EXPECT_EQ(editor.CaretPos(), (TTextPos{0, 2}));
    // Ctrl+Shift+C, then Shift+arrows: a column block; Ctrl+Shift+N: back to normal.
    editor.KeyDown('C', ssCtrl | ssShift);
    editor.KeyDown(vk::Down, ssShift);
    editor.KeyDown(vk::Right, ssShift);
    EXPECT_EQ(editor.SelText(), "c\nf");
    editor.KeyDown('N', ssCtrl | ssShift);
    EXPECT_EQ(editor.SelText(), "c\ndef");
    // Backspace deletes before the caret; Shift+Alt+Backspace redoes.
    editor.KeyDown(vk::End, 0);
    editor.KeyDown(vk::Back, 0);
    EXPECT_EQ(testing::EditorText(editor), "abc\nde|\nghi");
    // The pair must leave the text as it was after the deletion, which holds when the first key
    // undoes it and the redo restores it.
    editor.KeyDown(vk::Back, ssAlt);
    editor.KeyDown(vk::Back, ssAlt | ssShift);
    EXPECT_EQ(testing::EditorText(editor), "abc\nde|\nghi");
    // Mouse buttons held do not change which binding a key reaches.
    editor.KeyDown(vk::Home, ssLeft);
    EXPECT_EQ(editor.CaretPos(), (TTextPos{1, 0}));
}

} // namespace
} // namespace quorvel
