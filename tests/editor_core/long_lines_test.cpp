// Lines far longer than a screen: the kept display columns agree with a count
// from the line's start through every kind of edit, and edits inside a huge
// line keep every byte.
#include "editor/core/editor_engine.h"
#include "editor/core/tab_columns.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace quorvel {
namespace {

using testing::TTempFile;

std::int32_t CountedDisplayColumn(std::string_view text, std::int32_t byte, std::int32_t tabWidth) {
    const auto length = static_cast<std::int32_t>(text.size());
    const std::string shown =
        ExpandTabs(text.substr(0, static_cast<std::size_t>(std::min(byte, length))), tabWidth);
    return static_cast<std::int32_t>(shown.size()) + std::max(0, byte - length);
}

std::int32_t CountedByteColumn(std::string_view text, std::int32_t display, std::int32_t tabWidth) {
    std::int32_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int32_t next = NextColumn(TDisplayColumn(column), text[i], tabWidth).Value();
        if (next > display)
            return static_cast<std::int32_t>(i);
        column = next;
    }
    return static_cast<std::int32_t>(text.size()) + std::max(0, display - column);
}

/// Asks the editor about columns all over `line` and in the blanks behind it.
void ExpectColumnsAsCounted(const TEditorEngine& editor, std::int32_t line, std::mt19937& random) {
    const std::string_view text = editor.Lines()[line];
    const std::int32_t tabWidth = editor.Options().tabWidth;
    const auto length = static_cast<std::int32_t>(text.size());
    std::uniform_int_distribution<std::int32_t> anywhere(0, length + 20);
    for (int probe = 0; probe < 30; ++probe) {
        const std::int32_t byte = probe == 0 ? length : anywhere(random);
        ASSERT_EQ(editor.DisplayColumn(line, TByteColumn(byte)).Value(),
                  CountedDisplayColumn(text, byte, tabWidth))
            << "byte " << byte << " of " << length;
        const std::int32_t display = CountedDisplayColumn(text, byte, tabWidth) + probe % 3 - 1;
        ASSERT_EQ(editor.ByteColumn(line, TDisplayColumn(display)).Value(),
                  CountedByteColumn(text, display, tabWidth))
            << "display column " << display;
    }
}

TEST(LongLines, DisplayColumnsStayAsCountedThroughEdits) {
    // Two long lines with tabs at odd places, and a short one between them.
    std::mt19937 random(7);
    std::string first;
    std::string second;
    for (int i = 0; i < 30000; ++i) {
        first += (random() % 7 == 0) ? '\t' : 'a';
        second += (random() % 3 == 0) ? '\t' : 'b';
    }
    TEditorEngine editor;
    editor.Lines().Add(first);
    editor.Lines().Add("\tshort");
    editor.Lines().Add(second);
    std::uniform_int_distribution<std::int32_t> column(0, 30000);

    for (int round = 0; round < 36; ++round) {
        const std::int32_t line = (round % 3 == 0) ? 2 : 0;
        ExpectColumnsAsCounted(editor, 0, random);
        ExpectColumnsAsCounted(editor, 1, random);
        ExpectColumnsAsCounted(editor, 2, random);
        // An edit of every kind: typing a tab or a letter, overwriting,
        // deleting, a line break and its undo, a changed tab width.
        editor.MoveCaretTo({line, column(random)});
        switch (round % 6) {
        case 0:
            editor.TypeChar('\t');
            break;
        case 1:
            editor.TypeChar('x');
            break;
        case 2:
            editor.SetInsertMode(false);
            editor.TypeChar('y');
            editor.SetInsertMode(true);
            break;
        case 3:
            editor.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
            break;
        case 4:
            editor.ExecuteCommand(TEditorCommand::ecLineBreak);
            ExpectColumnsAsCounted(editor, line + 1, random);
            editor.Undo();
            break;
        case 5:
            editor.Options().tabWidth = editor.Options().tabWidth == 8 ? 4 : 8;
            break;
        }
    }
}

TEST(LongLines, EditsInsideAHugeLoadedLineKeepEveryByte) {
    // Longer than a line that stays in the loaded file's block, between two
    // lines that do.
    const std::string huge(9'000'000, 'h');
    TTempFile file;
    file.Write("before\n" + huge + "\nafter\n");
    TEditorEngine editor;
    editor.Lines().LoadFromFile(file.Path());
    editor.MoveCaretTo({1, 4'500'000});
    editor.TypeText("mid");
    editor.MoveCaretTo({1, 9'000'003});
    editor.TypeChar('z');
    editor.MoveCaretTo({0, 6});
    editor.TypeChar('!');

    std::string expected =
        "before!\n" + huge.substr(0, 4'500'000) + "mid" + huge.substr(4'500'000) + "z\nafter\n";
    std::ostringstream saved;
    editor.Lines().WriteTo(saved);
    EXPECT_TRUE(saved.str() == expected);

    while (editor.CanUndo())
        editor.Undo();
    std::ostringstream undone;
    editor.Lines().WriteTo(undone);
    EXPECT_TRUE(undone.str() == "before\n" + huge + "\nafter\n");
}

} // namespace
} // namespace quorvel
