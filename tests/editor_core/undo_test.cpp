#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;

TEST(Undo, TakesBackRunsOfOneKindInOneStep) {
    testing::RunCases({
        // A run of typing goes back at once.
        {"|", "\"abc\" ecUndo", "|"},
        {"|", "'a' 'b' 'c' ecUndo", "|"},
        // A caret movement ends the run.
        {"|", "'a' 'b' ecLeft ecRight 'c' 'd' ecUndo", "ab|"},
        // Another kind of change ends it too.
        {"ab|", "'x' ecDeleteLastChar ecDeleteLastChar ecUndo", "abx|"},
        {"ab|", "'x' ecLineBreak 'y' ecUndo", "abx\n|"},
        // Overwriting replaces: undo brings the old characters back.
        {"a|bcd", "ecToggleMode 'x' 'y' ecUndo", "a|bcd"},
        // One command, several changes: typing over a selection.
        {"a^bc|d", "'x' ecUndo", "a^bc|d"},
        {"abc|", "ecDeleteLastChar ecDeleteLastChar ecUndo", "abc|"},
        {"^ab\ncd|", "ecBlockIndent ecUndo", "^ab\ncd|"},
    });
}

TEST(Undo, WithoutGroupingTakesBackOneCommandAtATime) {
    TEditorEngine editor;
    editor.Options().groupUndo = false;
    SetEditorText(editor, "|");
    RunCommands(editor, "'a' 'b' 'c' ecUndo");
    EXPECT_EQ(EditorText(editor), "ab|");
}

TEST(Undo, RedoAppliesTheStepAgain) {
    TEditorEngine editor;
    SetEditorText(editor, "x|");
    RunCommands(editor, "'a' 'b' ecLineBreak 'c' ecUndo ecUndo ecUndo");
    EXPECT_EQ(EditorText(editor), "x|");
    RunCommands(editor, "ecRedo");
    EXPECT_EQ(EditorText(editor), "xab|");
    RunCommands(editor, "ecRedo ecRedo");
    EXPECT_EQ(EditorText(editor), "xab\nc|");
    RunCommands(editor, "ecRedo");
    EXPECT_EQ(EditorText(editor), "xab\nc|");
    // A new change empties the redo list.
    RunCommands(editor, "ecUndo 'z' ecRedo");
    EXPECT_EQ(EditorText(editor), "xab\nz|");
}

TEST(Undo, ModifiedFlagFollowsTheHistory) {
    TEditorEngine editor;
    SetEditorText(editor, "a|");
    EXPECT_FALSE(editor.Modified());
    RunCommands(editor, "'b'");
    EXPECT_TRUE(editor.Modified());
    RunCommands(editor, "ecUndo");
    EXPECT_FALSE(editor.Modified());
    RunCommands(editor, "ecRedo");
    EXPECT_TRUE(editor.Modified());

    // Saving and clearing leave it; undo of a change made after a clear
    // empties the history and clears it.
    std::ostringstream out;
    editor.Lines().WriteTo(out);
    EXPECT_TRUE(editor.Modified());
    editor.Lines().Clear();
    EXPECT_TRUE(editor.Modified());
    RunCommands(editor, "'q' ecUndo");
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.Lines().Count(), 0) << "undo gives back the empty document";
}

TEST(Undo, KeepsAtMost1024EntriesAndThenStaysModified) {
    TEditorEngine editor;
    SetEditorText(editor, "|");
    for (int i = 0; i < 1030; ++i)
        RunCommands(editor, "'a' ecLeft ecRight");
    EXPECT_EQ(editor.History().UndoList().Size(), 1024U);
    EXPECT_TRUE(editor.History().UndoList().Overflowed());
    for (int i = 0; i < 1024; ++i)
        RunCommands(editor, "ecUndo");
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(editor.Lines()[0], std::string(6, 'a'));
    EXPECT_TRUE(editor.Modified());

    // A load starts a fresh history that can clear the flag again.
    SetEditorText(editor, "|");
    RunCommands(editor, "'a' ecUndo");
    EXPECT_FALSE(editor.Modified());
}

} // namespace
} // namespace quorvel
