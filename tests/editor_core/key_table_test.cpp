#include "editor/core/editor_engine.h"
#include "editor/core/key_table.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvel {
namespace {

using enum TEditorCommand;

TEST(KeyTable, HoldsTheBindingsInTheirOrder) {
    const auto table = DefaultKeyTable();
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
    for (const TKeyBinding& binding : table)
        EXPECT_TRUE(keys.insert(binding.shortCut).second) << CommandName(binding.command);
}

TEST(KeyTable, FindsCommandsByKey) {
    const auto table = DefaultKeyTable();
    struct Case {
        TShortCut key;
        TEditorCommand command;
    };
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

TEST(KeyTable, CommandNamesMatchTheEnum) {
    EXPECT_EQ(CommandName(ecNone), "ecNone");
    EXPECT_EQ(CommandName(ecSelWordRight), "ecSelWordRight");
    EXPECT_EQ(CommandName(ecGotoMarker9), "ecGotoMarker9");
    EXPECT_EQ(CommandName(ecMatchBracket), "ecMatchBracket");
}

TEST(KeyDown, RunsTheHookFirstAndTypesOnlyUnboundKeys) {
    TEditorEngine editor;
    std::string seen;
    editor.OnKeyDown = [&](std::uint16_t& key, TShiftState shift) {
        seen += std::to_string(key) + "/" + std::to_string(shift) + " ";
        if (key == vk::Escape)
            key = 0;
    };
    EXPECT_TRUE(editor.KeyDown(vk::Insert, 0));
    EXPECT_FALSE(editor.InsertMode());
    EXPECT_FALSE(editor.KeyDown('A', ssShift));
    EXPECT_FALSE(editor.KeyDown(0x100 | vk::Insert, 0)) << "no key code beyond a byte";
    EXPECT_TRUE(editor.KeyDown(vk::Escape, 0));
    EXPECT_EQ(seen, "45/0 65/1 301/0 27/0 ");
}

TEST(KeyDown, KeysReachTheirCommands) {
    TEditorEngine editor;
    testing::SetEditorText(editor, "ab|c\ndef\nghi");
    // A bookmark set with Ctrl+Shift+3 is found again with Ctrl+3.
    editor.KeyDown('3', ssCtrl | ssShift);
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
    editor.KeyDown(vk::Back, ssAlt);
    editor.KeyDown(vk::Back, ssAlt | ssShift);
    EXPECT_EQ(testing::EditorText(editor), "abc\nde|\nghi");
    // Mouse buttons held do not change which binding a key reaches.
    editor.KeyDown(vk::Home, ssLeft);
    EXPECT_EQ(editor.CaretPos(), (TTextPos{1, 0}));
}

} // namespace
} // namespace quorvel
