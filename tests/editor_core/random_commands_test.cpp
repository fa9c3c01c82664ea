#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/stub_highlighter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvel {
namespace {

using testing::SetEditorText;
using testing::TFakeClipboard;
using testing::TStubHighlighter;

/// Every command in random order, in every selection mode: nothing may
/// crash, the caret stays in the document, and undoing everything gives the
/// text back that the run started with, redoing everything the text it ended with.
TEST(RandomCommands, UndoAndRedoRestoreTheText) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        TStubHighlighter highlighter;
        TFakeClipboard clipboard;
        TEditorEngine editor;
        editor.SetClipboard(&clipboard);
        editor.SetLinesInWindow(4);
        SetEditorText(editor, "mov r1, {r2}\n\tldi (x)\n\n  ab \"c\"\nend|");
        editor.SetHighlighter(&highlighter);
        const std::string start = editor.Text();
        for (int step = 0; step < 300; ++step) {
            const unsigned what = random() % 10;
            if (what == 0) {
                editor.TypeChar("a{} (\t"[random() % 6]);
            } else if (what == 1) {
                const auto line = static_cast<std::int32_t>(random() % 8);
                editor.MoveCaretTo({line, static_cast<std::int32_t>(random() % 12)},
                                   random() % 2 == 0);
            } else {
                auto command =
                    static_cast<TEditorCommand>(1 + random() % (kEditorCommandCount - 1));
                // Undo and redo would shorten the history this test walks back.
                if (command == TEditorCommand::ecUndo || command == TEditorCommand::ecRedo)
                    command = TEditorCommand::ecLineBreak;
                editor.ExecuteCommand(command);
            }
            const TTextPos caret = editor.CaretPos();
            ASSERT_GE(caret.line, 0);
            ASSERT_LE(caret.line, std::max(0, editor.Lines().Count() - 1));
            ASSERT_GE(caret.column, 0);
        }
        ASSERT_FALSE(editor.History().UndoList().Overflowed());
        const std::string end = editor.Text();
        while (editor.CanUndo())
            editor.Undo();
        EXPECT_EQ(editor.Text(), start) << "seed " << seed;
        EXPECT_FALSE(editor.Modified()) << "seed " << seed;
        while (editor.CanRedo())
            editor.Redo();
        EXPECT_EQ(editor.Text(), end) << "seed " << seed;
    }
}

} // namespace
} // namespace quorvel
