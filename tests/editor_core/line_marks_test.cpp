// Line marks: notes beside lines that keep to their lines while the text is
// edited, go with a deleted line and with a replaced document.
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::RunCommands;
using testing::SetEditorText;

/// Marks lines "b" (error, tag 1) and "d" (warning, tag 3) of "a b c d".
void MarkBAndD(TEditorEngine& editor) {
    editor.SetLineMarks(
        {{1, TLineMarkKind::Error, "on b", 1}, {3, TLineMarkKind::Warning, "on d", 3}});
}

// The expected vectors are compared in the order All() yields the marks, so a change of that order
// fails the cases as well.
std::vector<std::int32_t> MarkedLines(const TEditorEngine& editor) {
    std::vector<std::int32_t> lines;
    for (const TLineMark& mark : editor.LineMarks().All())
        lines.push_back(mark.line);
    return lines;
}

TEST(LineMarks, FollowTheirLinesThroughEdits) {
    struct Case {
        const char* before;
        const char* commands;
        std::vector<std::int32_t> lines;
    };
    // Worked moves: a break before or just after "a" pushes both marks down to {2, 4}; a break at
    // the end of "b" moves only d's mark; a break after the last line moves nothing. Deleting line
    // b drops its mark and pulls d's up to 2, and backspace at the start of "c" joins it onto b
    // with the same result. Deleting from the anchor ^ before "a" to the caret before "c" takes
    // b's line and leaves d's mark on 1.
    const std::vector<Case> cases = {
        {"|a\nb\nc\nd", "ecLineBreak", {2, 4}},
        {"a|\nb\nc\nd", "ecLineBreak", {2, 4}},
        {"a\nb|\nc\nd", "ecLineBreak", {1, 4}},
        {"a\nb\nc\n|d", "ecLineBreak", {1, 4}},
        {"a\nb\nc\nd|", "ecLineBreak", {1, 3}},
        {"a\nb\nc|\nd", "'x' 'y' ecDeleteLastChar", {1, 3}},
        {"a\n|b\nc\nd", "ecDeleteLine", {2}},
        {"|a\nb\nc\nd", "ecDeleteLine", {0, 2}},
        {"a\nb\n|c\nd", "ecDeleteLastChar", {1, 2}},
        {"^a\nb\n|c\nd", "ecDeleteChar", {1}},
        {"a\nb\nc\nd|", "ecSelectAll ecDeleteChar", {}},
        {"a\nb\nc\nd|", "ecLineBreak ecUndo", {1, 3}},
    };
    // A fresh editor for each case keeps marks and undo history from one case out of the next.
    for (const Case& c : cases) {
        TEditorEngine editor;
        SetEditorText(editor, c.before);
        MarkBAndD(editor);
        RunCommands(editor, c.commands);
        EXPECT_EQ(MarkedLines(editor), c.lines) << c.before << " / " << c.commands;
    }
}

TEST(LineMarks, TagsFindTheirMarksAfterTheyMoved) {
    TEditorEngine editor;
    SetEditorText(editor, "|a\nb\nc\nd");
    MarkBAndD(editor);
    // Two breaks at the very start push b's mark from 1 to 3 and d's from 3 to 5; tag 2 was never
    // set, so LineOf answers -1.
    RunCommands(editor, "ecLineBreak ecLineBreak");
    EXPECT_EQ(editor.LineMarks().LineOf(1), 3);
    EXPECT_EQ(editor.LineMarks().LineOf(3), 5);
    EXPECT_EQ(editor.LineMarks().LineOf(2), -1);
    ASSERT_EQ(editor.LineMarks().OnLine(5).size(), 1U);
    EXPECT_EQ(editor.LineMarks().OnLine(5).front()->text, "on d");
}

TEST(LineMarks, GoWhenTheDocumentIsReplaced) {
    testing::TTempFile file;
    file.Write("x\ny\n");
    TEditorEngine editor;
    SetEditorText(editor, "a\nb\nc\nd|");
    MarkBAndD(editor);
    editor.Lines().LoadFromFile(file.Path());
    EXPECT_TRUE(editor.LineMarks().Empty());

    // The marks are set again because the load above already emptied them.
    MarkBAndD(editor);
    editor.Lines().Clear();
    EXPECT_TRUE(editor.LineMarks().Empty());
}

class TMarkLog final : public TEditorListener {
public:
    int told = 0;
    // Adds the change's flag to the count, so each notice that reports changed marks counts once.
    void EditorChanged(const TEditorChange& change) override { told += change.lineMarksChanged; }
};

TEST(LineMarks, ListenersHearOfSetMovedAndClearedMarks) {
    TEditorEngine editor;
    SetEditorText(editor, "a\nb\nc\nd|");
    TMarkLog log;
    editor.AddListener(&log);
    MarkBAndD(editor);
    EXPECT_EQ(log.told, 1);
    RunCommands(editor, "'x'");
    EXPECT_EQ(log.told, 1) << "typing inside a line moves no mark";
    // A break before "a" moves both marks, yet the count rises by one, not two.
    RunCommands(editor, "ecEditorTop ecLineBreak");
    EXPECT_EQ(log.told, 2);
    editor.ClearLineMarks();
    EXPECT_EQ(log.told, 3);
    editor.RemoveListener(&log);
}

TEST(LineMarks, ContextHelpAsksTheHook) {
    TEditorEngine editor;
    SetEditorText(editor, "ldi r16, 1|");
    int asked = 0;
    editor.OnContextHelp = [&asked] { ++asked; };
    RunCommands(editor, "ecContextHelp");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(testing::EditorText(editor), "ldi r16, 1|");
}

} // namespace
} // namespace quorvel
