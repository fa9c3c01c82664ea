/*
 * Runs editor commands on marked text and compares the resulting text and caret, case by case.
 * Each case gives a start text, a command list and the expected result. In those texts, as the
 * cases use them, | is the caret, ^ the other end of the selection, and each ~ one column past the
 * end of the line. Command lists hold command names plus quoted characters or strings to type. The
 * later tests build a TEditorEngine directly to check bookmarks, read-only mode and undo.
 */
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;

using testing::RunCases;

TEST(Commands, MoveTheCaret) {
    // Left at a line start goes to the end of the line above, and right may go past the line end.
    // Down keeps the display column: column 10 is one past the end of a\tb, whose tab reaches
    // column 8, and the b ending at display column 9 maps back to byte 9 of the line below. The
    // page cases imply a view three lines high.
    RunCases({
        {"ab|c\nde", "ecLeft", "a|bc\nde"},
        {"abc\n|de", "ecLeft", "abc|\nde"},
        {"|abc", "ecLeft ecUp", "|abc"},
        {"ab|c", "ecRight ecRight", "abc~|"},
        {"abc|\nd", "ecDown", "abc\nd~~|"},
        {"abcdefghij|\na\tb", "ecDown", "abcdefghij\na\tb~|"},
        {"a\tb|\nabcdefghij", "ecDown", "a\tb\nabcdefghi|j"},
        {"ab|\nc", "ecDown ecDown", "ab\nc~|"},
        {"ab|c", "ecLineStart", "|abc"},
        {"a|bc", "ecLineEnd", "abc|"},
        {"ab\nc|d\ne", "ecEditorTop", "|ab\ncd\ne"},
        {"ab\nc|d\ne", "ecEditorBottom", "ab\ncd\ne|"},
        {"mov r1, r2|", "ecWordLeft", "mov r1, |r2"},
        {"mov r1, |r2", "ecWordLeft", "mov r1|, r2"},
        {"mov r1|, r2", "ecWordLeft ecWordLeft", "|mov r1, r2"},
        {"|mov r1, r2", "ecWordRight", "mov |r1, r2"},
        {"mov |r1, r2", "ecWordRight ecWordRight", "mov r1, |r2"},
        {"ab|\ncd", "ecWordRight", "ab\n|cd"},
        {"ab\n|cd", "ecWordLeft", "ab|\ncd"},
        {"0|\n1\n2\n3\n4\n5\n6", "ecPageDown", "0\n1\n2\n3|\n4\n5\n6"},
        {"0\n1\n2\n3\n4\n5\n6|", "ecPageUp", "0\n1\n2\n3|\n4\n5\n6"},
        {"0|\n1\n2\n3\n4\n5\n6", "ecPageBottom", "0\n1\n2|\n3\n4\n5\n6"},
        {"0|\n1\n2\n3\n4\n5\n6", "ecPageBottom ecPageTop", "0|\n1\n2\n3\n4\n5\n6"},
        {"0|\n1\n2\n3\n4\n5\n6", "ecScrollDown", "0\n1|\n2\n3\n4\n5\n6"},
    });
}

TEST(Commands, ExtendTheSelection) {
    // A plain move after a selection drops the selection and moves on from the caret.
    RunCases({
        {"a|bc", "ecSelRight ecSelRight", "a^bc|"},
        {"mov r1|", "ecSelWordLeft", "mov |r1^"},
        {"ab|c\nd", "ecSelDown", "ab^c\nd~|"},
        {"ab\nc|d", "ecSelEditorTop", "|ab\nc^d"},
        {"a|b\ncd", "ecSelLineEnd ecSelEditorBottom", "a^b\ncd|"},
        {"a^b|c", "ecRight", "abc|"},
        {"ab\n|cd", "ecSelectAll", "^ab\ncd|"},
    });
}

TEST(Commands, TypeAndOverwrite) {
    // Typing past the line end fills the gap with spaces. In overwrite mode, characters replace
    // the ones under the caret and then append at the end. A typed tab and 0x7f are dropped.
    RunCases({
        {"ab|", "'c'", "abc|"},
        {"|", "'x'", "x|"},
        {"ab~~|", "'x'", "ab  x|"},
        {"a|bc", "ecToggleMode 'x' 'y'", "axy|"},
        {"a|bc", "ecToggleMode 'x' 'y' 'z'", "axyz|"},
        {"a^bc|d", "'x'", "ax|d"},
        {"a|b", "\"x\ty\x7f\"", "axy|b"},
    });
}

TEST(Commands, DeleteCharactersWordsAndLines) {
    // Backspace past the line end only moves the caret. Inside leading blanks it unindents to an
    // earlier, smaller indent: 8 goes back to the 4 of the first line, and 3 under an unindented
    // line goes to 0. Delete past the end pads with a space before joining the lines, and deleting
    // a word also takes the blanks after it.
    RunCases({
        {"ab|c", "ecDeleteLastChar", "a|c"},
        {"ab\n|cd", "ecDeleteLastChar", "ab|cd"},
        {"|ab", "ecDeleteLastChar", "|ab"},
        {"ab~~|", "ecDeleteLastChar", "ab~|"},
        {"a^bc|d", "ecDeleteLastChar", "a|d"},
        {"    x\n        y\n        |z", "ecDeleteLastChar", "    x\n        y\n    |z"},
        {"x\n   |z", "ecDeleteLastChar", "x\n|z"},
        {"a|bc", "ecDeleteChar", "a|c"},
        {"ab|\ncd", "ecDeleteChar", "ab|cd"},
        {"ab~|\ncd", "ecDeleteChar", "ab |cd"},
        {"ab|", "ecDeleteChar", "ab|"},
        {"|mov r1", "ecDeleteWord", "|r1"},
        {"mov| r1", "ecDeleteWord", "mov|r1"},
        {"ab|\ncd", "ecDeleteWord", "ab|cd"},
        {"mov r1|", "ecDeleteLastWord", "mov |"},
        {"ab\n|cd", "ecDeleteLastWord", "ab|cd"},
        {"a\nb|c\nd", "ecDeleteLine", "a\n|d"},
        {"a\nb|c", "ecDeleteLine", "a\n|"},
        {"ab|cd\ne", "ecDeleteEOL", "ab|\ne"},
    });
}

TEST(Commands, BreakLinesWithIndentAndTrimming) {
    // A break copies the line's indent, drops the blanks before the caret and keeps no columns
    // past the line end. Breaking inside the indent leaves the upper line empty, and ecInsertLine
    // leaves the caret before the new break.
    RunCases({
        {"  ab|cd", "ecLineBreak", "  ab\n  |cd"},
        {"ab  |cd", "ecLineBreak", "ab\n|cd"},
        {"ab|cd", "ecInsertLine", "ab|\ncd"},
        {"ab~~|", "ecLineBreak", "ab\n|"},
        {"  |ab", "ecLineBreak", "\n  |ab"},
        {"|", "ecLineBreak", "\n|"},
        {"a^b|c", "ecLineBreak", "a\n|c"},
    });
}

TEST(Commands, IndentBlocksAndTab) {
    // Block indent adds two spaces to each line the selection covers. It skips a last line the
    // selection touches only at column 0, and indents the caret line when nothing is selected.
    // ecTab from column 2 reaches 8, but under a line with words it stops where the next word
    // above begins, column 6 after "mov   ". ShiftTab goes back from 10 to 8.
    RunCases({
        {"^ab\ncd|", "ecBlockIndent", "  ^ab\n  cd|"},
        {"  ^ab\n  cd|", "ecBlockUnindent", "^ab\ncd|"},
        {"^ab\n|cd", "ecBlockIndent", "  ^ab\n|cd"},
        {"a|b\n\ncd", "ecBlockIndent", "  a|b\n\ncd"},
        {"\tab|", "ecBlockUnindent", "ab|"},
        {"ab|", "ecBlockUnindent", "ab|"},
        {"ab|", "ecTab", "ab      |"},
        {"mov   r1\n|", "ecTab", "mov   r1\n      |"},
        {"abcdefghij|", "ecShiftTab", "abcdefgh|ij"},
    });
}

TEST(Commands, SetAndJumpToBookmarks) {
    TEditorEngine editor;
    SetEditorText(editor, "a\nb|c\nd\ne");
    RunCommands(editor, "ecSetMarker3 ecEditorBottom ecGotoMarker3");
    EXPECT_EQ(EditorText(editor), "a\nb|c\nd\ne");
    EXPECT_TRUE(editor.Bookmarks().OnLine(1));

    // The bookmark keeps to its line when lines come and go above it.
    RunCommands(editor, "ecEditorTop ecLineBreak ecLineBreak ecEditorBottom ecGotoMarker3");
    EXPECT_EQ(editor.CaretPos(), (TTextPos{3, 1}));
    RunCommands(editor, "ecEditorTop ecDeleteLine ecEditorBottom ecGotoMarker3");
    EXPECT_EQ(editor.CaretPos(), (TTextPos{2, 1}));

    // Deleting its line takes it away; so does setting it again on its line.
    RunCommands(editor, "ecDeleteLine ecGotoMarker3");
    EXPECT_FALSE(editor.Bookmarks().At(3).has_value());
    // Setting a bookmark twice on the same line clears it, and jumping to one that is not set
    // leaves the caret where it is.
    RunCommands(editor, "ecSetMarker5 ecSetMarker5");
    EXPECT_FALSE(editor.Bookmarks().At(5).has_value());
    RunCommands(editor, "ecGotoMarker7");
    EXPECT_EQ(editor.CaretPos(), (TTextPos{2, 0}));
}

TEST(ReadOnly, BlocksEveryTextChangeButDeletingTheSelection) {
    // Each command runs after 'q' was typed over the selected b, so even ecUndo of that typing
    // must be refused.
    const char* const changing[] = {
        "'x'",          "ecDeleteChar", "ecDeleteLastChar", "ecDeleteLastWord",
        "ecDeleteWord", "ecDeleteLine", "ecDeleteEOL",      "ecLineBreak",
        "ecInsertLine", "ecTab",        "ecBlockIndent",    "ecBlockUnindent",
        "ecCut",        "ecPaste",      "ecUndo",
    };
    for (const char* command : changing) {
        TEditorEngine editor;
        SetEditorText(editor, "  a^b|c\nd");
        RunCommands(editor, "'q'");
        editor.SetReadOnly(true);
        RunCommands(editor, command);
        EXPECT_EQ(EditorText(editor), "  aq|c\nd") << command;
    }

    TEditorEngine editor;
    SetEditorText(editor, "a^bc|d");
    editor.SetReadOnly(true);
    // Switching mode, selecting, moving and setting bookmarks change no text, so they still work.
    RunCommands(editor, "ecToggleMode ecSelectAll ecLineEnd ecSetMarker1");
    EXPECT_FALSE(editor.InsertMode());
    EXPECT_EQ(EditorText(editor), "abcd|");
    EXPECT_TRUE(editor.Bookmarks().At(1).has_value());

    editor.SetSelection({0, 1}, {0, 3});
    // Deleting the selection is allowed while read-only and marks the text modified, but its undo
    // waits until editing is allowed. That undo then restores the selection and clears the
    // modified flag.
    editor.DeleteSelection();
    EXPECT_EQ(EditorText(editor), "a|d");
    EXPECT_TRUE(editor.Modified());
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "a|d");
    editor.SetReadOnly(false);
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "a^bc|d");
    EXPECT_FALSE(editor.Modified());
}

TEST(ReadOnly, DeletingWithoutSelectionDoesNothing) {
    for (const bool readOnly : {false, true}) {
        TEditorEngine editor;
        SetEditorText(editor, "ab|c");
        editor.SetReadOnly(readOnly);
        editor.DeleteSelection();
        EXPECT_EQ(EditorText(editor), "ab|c");
        // With no selection, nothing is recorded for undo.
        EXPECT_TRUE(editor.History().UndoList().Empty());
    }
}

TEST(Commands, AWrongCommandListFailsInsteadOfRunning) {
    // Each list is malformed in its own way: an unterminated double or single quote, two
    // characters in single quotes, or an unknown command name.
    for (const char* commands : {"\"abc", "'a' \"", "'", "'ab", "ecNoSuchCommand"}) {
        TEditorEngine editor;
        EXPECT_THROW(RunCommands(editor, commands), std::invalid_argument) << commands;
    }
}

} // namespace
} // namespace quorvel
