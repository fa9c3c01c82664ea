/*
 * Tests the editor engine's selection modes and clipboard handling against a fake clipboard that
 * the fixture installs before each test. Each test sets text with markers, runs named commands
 * through RunCommands or calls the engine directly, then compares the text as rendered back, where
 * "|" is the caret, "^" the other end of the selection and "~" a blank past a line's end. Column,
 * line and stream selections, outside text and the editor's own block, enabled states, clipboard
 * errors, drag-and-drop and word selection are each checked, often with undo afterwards.
 */
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;
using testing::TFakeClipboard;
using testing::TTempFile;

class SelectionTest : public ::testing::Test {
protected:
    // Every copy, cut and paste below reads and writes clipboard.text and clipboard.block through
    // the engine.
    SelectionTest() { editor.SetClipboard(&clipboard); }
    // Declared before editor, so it is built first and destroyed after the engine that was handed
    // its address.
    TFakeClipboard clipboard;
    TEditorEngine editor;
};

TEST_F(SelectionTest, ColumnModeCopiesCutsAndPastesARectangle) {
    SetEditorText(editor, "ab^cdef\nghijkl\nmn|\nopqrst");
    RunCommands(editor, "ecColumnSelect");
    // Anchor and caret both stand at column 2, so the rectangle is zero columns wide.
    EXPECT_FALSE(editor.SelAvail()) << "a column of no width";
    editor.SetSelection({0, 1}, {2, 3});
    EXPECT_EQ(editor.SelText(), "bc\nhi\nn");
    RunCommands(editor, "ecCut");
    EXPECT_EQ(EditorText(editor), "a|def\ngjkl\nm\nopqrst");
    EXPECT_EQ(clipboard.text, "bc\nhi\nn");

    // Pasted as a column at the caret, padded where lines are short, and
    // lines added at the end as needed.
    RunCommands(editor, "ecEditorBottom ecLineEnd ecPaste");
    // The caret was at column 6 of the last line, so "bc" lands there and two new lines are padded
    // with six spaces before "hi" and "n".
    EXPECT_EQ(EditorText(editor), "adef\ngjkl\nm\nopqrstbc\n      hi\n      n|");
    // One undo takes back both the pasted text and the lines added for it.
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "adef\ngjkl\nm\nopqrst|");
}

TEST_F(SelectionTest, ColumnModeCountsDisplayColumnsOverTabs) {
    SetEditorText(editor, "\tab^c\n0123456789|x");
    RunCommands(editor, "ecColumnSelect");
    editor.SetSelection({0, 1}, {1, 10});
    const auto first = editor.SelectionOnLine(0);
    ASSERT_TRUE(first.has_value());
    // The tab fills display columns 0 to 7 here, so character 1, "a", starts at display column 8
    // and the rectangle is 8 to 10 on every line.
    EXPECT_EQ(first->from.Value(), 8);
    EXPECT_EQ(first->to.Value(), 10);
    EXPECT_EQ(editor.SelText(), "ab\n89");
}

TEST_F(SelectionTest, LineModeTakesWholeLines) {
    SetEditorText(editor, "one\nt^wo\nth|ree\nfour");
    RunCommands(editor, "ecLineSelect ecCopy");
    EXPECT_EQ(clipboard.text, "two\nthree\n");
    const auto sel = editor.SelectionOnLine(2);
    ASSERT_TRUE(sel.has_value());
    EXPECT_TRUE(sel->throughLineEnd);
    RunCommands(editor, "ecEditorTop ecPaste");
    // A line block goes in before the caret's line whatever its column, leaving the caret at the
    // start of the old first line.
    EXPECT_EQ(EditorText(editor), "two\nthree\n|one\ntwo\nthree\nfour");

    SetEditorText(editor, "one\nt^wo\nth|ree");
    RunCommands(editor, "ecLineSelect");
    editor.DeleteSelection();
    EXPECT_EQ(EditorText(editor), "|one");
    SetEditorText(editor, "^one\nth|ree");
    RunCommands(editor, "ecLineSelect");
    editor.DeleteSelection();
    EXPECT_EQ(EditorText(editor), "|");
    // Removing every line still leaves one empty line.
    EXPECT_EQ(editor.Lines().Count(), 1);
    RunCommands(editor, "ecNormalSelect");
    EXPECT_EQ(editor.SelectionMode(), TSelectionMode::smNormal);
}

TEST_F(SelectionTest, StreamSelectionsAcrossLines) {
    SetEditorText(editor, "ab^c\nde\nf|gh");
    EXPECT_EQ(editor.SelText(), "c\nde\nf");
    const auto middle = editor.SelectionOnLine(1);
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->from.Value(), 0);
    EXPECT_EQ(middle->to.Value(), 2);
    // The middle line is covered from column 0 to its end, and its break belongs to the selection
    // too.
    EXPECT_TRUE(middle->throughLineEnd);
    RunCommands(editor, "ecCut ecEditorBottom ecLineEnd ecPaste");
    // The cut joins "ab" with "gh"; the paste goes at the end of the last line.
    EXPECT_EQ(EditorText(editor), "abghc\nde\nf|");
    // A selection only in the blanks past the end of a line is none.
    SetEditorText(editor, "ab~~^~~|");
    EXPECT_FALSE(editor.SelAvail());
}

TEST_F(SelectionTest, PasteTakesOutsideTextByTheFileRules) {
    SetEditorText(editor, "x|y");
    clipboard.SetPlainText("1\r\n2\r3\n");
    RunCommands(editor, "ecPaste");
    // CR LF, lone CR and LF each break a line, and the trailing break puts the caret at the start
    // of "y" on a line of its own.
    EXPECT_EQ(EditorText(editor), "x1\n2\n3\n|y");
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "x|y");
    SetEditorText(editor, "ab~~|");
    clipboard.SetPlainText("c");
    RunCommands(editor, "ecPaste");
    // The caret stood two blanks past "ab"; pasting fills them with spaces.
    EXPECT_EQ(EditorText(editor), "ab  c|");
}

TEST_F(SelectionTest, ABlockFromAnotherProgramIsCutLikeAFile) {
    // Another program may offer the editor's own format beside its text: CR,
    // NUL and CR LF inside the text break lines as loading does, in every
    // mode, so that the lines shown are the lines saved and reloaded.
    struct Case {
        TSelectionMode mode;
        std::string blockText;
        std::string pasted;
    };
    const std::string nul(1, '\0');
    const std::vector<Case> cases = {
        {TSelectionMode::smNormal, "a" + nul + "b\rc\r\nd", "xa\nb\nc\nd|y\nz"},
        {TSelectionMode::smNormal, "a\r", "xa\n|y\nz"},
        {TSelectionMode::smColumn, "1\r2" + nul + "3", "x1y\nz2\n 3|"},
        {TSelectionMode::smLine, "l1" + nul + "l2\r", "l1\nl2\n|xy\nz"},
    };
    for (const Case& c : cases) {
        SetEditorText(editor, "x|y\nz");
        clipboard.text = c.blockText;
        clipboard.block = EncodeClipboardBlock(c.mode);
        RunCommands(editor, "ecPaste");
        EXPECT_EQ(EditorText(editor), c.pasted) << c.blockText;

        // Saving and reloading must give the same text, so no CR or NUL may stay inside a line.
        std::ostringstream saved;
        editor.Lines().WriteTo(saved);
        TTempFile file;
        file.Write(saved.str());
        TEditorEngine reloaded;
        reloaded.Lines().LoadFromFile(file.Path());
        EXPECT_EQ(reloaded.Text(), editor.Text()) << c.blockText;
    }
}

TEST_F(SelectionTest, EnabledStatesFollowTheRules) {
    SetEditorText(editor, "a|b");
    EXPECT_FALSE(editor.CanCut());
    EXPECT_FALSE(editor.CanCopy());
    EXPECT_FALSE(editor.CanPaste());
    EXPECT_TRUE(editor.CanDelete());
    EXPECT_TRUE(editor.CanSelectAll());
    EXPECT_FALSE(editor.CanUndo());

    clipboard.SetPlainText("t");
    EXPECT_TRUE(editor.CanPaste());
    // Selecting "b" and typing "x" replaces it, leaving one step to undo.
    RunCommands(editor, "ecSelRight 'x'");
    EXPECT_TRUE(editor.CanUndo());

    editor.SetReadOnly(true);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanPaste()) << "plain text only while editable";
    RunCommands(editor, "ecSelLeft");
    EXPECT_TRUE(editor.CanCut());
    EXPECT_TRUE(editor.CanCopy());
    RunCommands(editor, "ecCopy");
    // Only a block the editor wrote itself keeps paste enabled in read-only mode.
    EXPECT_TRUE(editor.CanPaste()) << "the editor's own block also while read-only";
    RunCommands(editor, "ecPaste ecCut");
    EXPECT_EQ(EditorText(editor), "a|x^") << "enabled, but no effect";
}

TEST_F(SelectionTest, ClipboardFailuresAreReportedAndChangeNothing) {
    SetEditorText(editor, "a^bc|d");
    clipboard.broken = true;
    try {
        // The copy fails before anything is removed, so the selection stays.
        RunCommands(editor, "ecCut");
        FAIL() << "no error";
    } catch (const EClipboardError& error) {
        EXPECT_STREQ(error.what(), "Clipboard copy operation failed");
    }
    EXPECT_EQ(EditorText(editor), "a^bc|d");

    clipboard.broken = false;
    // A block that does not decode makes paste throw rather than guess a mode.
    clipboard.block = "not a block";
    try {
        RunCommands(editor, "ecPaste");
        FAIL() << "no error";
    } catch (const EClipboardError& error) {
        EXPECT_STREQ(error.what(), "Clipboard paste operation failed.");
    }
    EXPECT_EQ(EditorText(editor), "a^bc|d");
    EXPECT_FALSE(editor.Modified());
}

TEST_F(SelectionTest, TheTextTravelsOnceBesideAShortBlock) {
    const std::string longLine(100, 'x');
    SetEditorText(editor, "^" + longLine + "\nyy|");
    RunCommands(editor, "ecCopy");
    EXPECT_EQ(clipboard.text, longLine + "\nyy");
    ASSERT_TRUE(clipboard.block.has_value());
    // The block carries only the mode; the text travels once in clipboard.text.
    EXPECT_LT(clipboard.block->size(), 32u) << "the block must not carry the text again";

    // The block's mode and the text beside it paste together.
    RunCommands(editor, "ecColumnSelect");
    editor.SetSelection({0, 1}, {1, 2});
    RunCommands(editor, "ecCopy ecEditorBottom ecLineEnd ecPaste");
    // The rectangle holds "x" and "y"; pasted at column 2 of "yy", the second row gets a new line
    // padded with two spaces.
    EXPECT_EQ(EditorText(editor), longLine + "\nyyx\n  y|");

    // A block with no text beside it cannot be pasted.
    const std::string before = EditorText(editor);
    clipboard.text.reset();
    // Without the text beside it the block alone is refused and nothing changes.
    EXPECT_THROW(RunCommands(editor, "ecPaste"), EClipboardError);
    EXPECT_EQ(EditorText(editor), before);
}

TEST_F(SelectionTest, DragAndDropMovesOrCopiesTheSelection) {
    SetEditorText(editor, "ab^cd|ef\ngh");
    editor.DropSelection({1, 1}, false);
    EXPECT_EQ(EditorText(editor), "abef\ngcd|h");
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "ab^cd|ef\ngh");
    editor.DropSelection({0, 6}, false);
    // Column 6 counts in the line before the move, so "cd" lands after "ef".
    EXPECT_EQ(EditorText(editor), "abefcd|\ngh");
    SetEditorText(editor, "ab^cd|ef");
    editor.DropSelection({0, 0}, true);
    // With copying on, the original "cd" stays and a copy goes in at column 0.
    EXPECT_EQ(EditorText(editor), "cd|abcdef");
    SetEditorText(editor, "ab^cde|f");
    editor.DropSelection({0, 3}, false);
    // Column 3 lies inside the selected columns 2 to 5.
    EXPECT_EQ(EditorText(editor), "ab^cde|f") << "dropping into itself does nothing";
}

TEST_F(SelectionTest, DoubleClickSelectsAWord) {
    SetEditorText(editor, "ldi r16, 0x1F|");
    editor.SelectWordAt({0, 5});
    EXPECT_EQ(editor.SelText(), "r16");
    // Column 13 is the line's end, just after "0x1F", and still picks that word.
    editor.SelectWordAt({0, 13});
    EXPECT_EQ(editor.SelText(), "0x1F");
}

} // namespace
} // namespace quorvel
