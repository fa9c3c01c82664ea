#include "editor/core/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

std::string Text(const TTextBuffer& buffer) {
    return buffer.TextBetween({0, 0}, {buffer.LastLine(), buffer.LineLength(buffer.LastLine())});
}

// The buffer keeps no caret: undo and redo hand back the places a change was
// given, before it and when its command ended.
TEST(TextBuffer, UndoHandsBackTheCaretPlacesItWasGiven) {
    TTextBuffer buffer;
    buffer.Append("abc\ndef");
    const TCaretState before{{0, 3}, {0, 1}};
    const TCaretState after{{1, 1}, {1, 1}};
    buffer.BeginCommand();
    buffer.Replace({0, 1}, {0, 3}, "X\nY", TChangeKind::Typing, before);
    buffer.Replace({2, 0}, {2, 1}, "", TChangeKind::Typing, before);
    buffer.SetCaretAfterCommand(after);
    EXPECT_EQ(Text(buffer), "aX\nY\nef");
    EXPECT_TRUE(buffer.Modified());

    const std::optional<TCaretState> undone = buffer.Undo(true);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->caret, before.caret);
    EXPECT_EQ(undone->anchor, before.anchor);
    EXPECT_EQ(Text(buffer), "abc\ndef");
    EXPECT_FALSE(buffer.Modified());
    EXPECT_FALSE(buffer.Undo(true)) << "nothing more to undo";

    const std::optional<TCaretState> redone = buffer.Redo(true);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->caret, after.caret);
    EXPECT_EQ(Text(buffer), "aX\nY\nef");
    EXPECT_TRUE(buffer.Modified());
}

// Bookmarks and line marks keep to their lines, and the change notice names
// the lines to repaint once, until it is taken.
TEST(TextBuffer, MarksMoveWithTheirLinesAndTheNoticeTellsOnce) {
    TTextBuffer buffer;
    buffer.Append("a\nb\nc");
    buffer.SetBookmark(3, {2, 0});
    buffer.SetLineMarks({TLineMark{1, TLineMarkKind::Warning, "w"}});
    buffer.TakeChange();

    buffer.Replace({0, 0}, {0, 0}, "x\ny\n", TChangeKind::Paste, {});
    EXPECT_EQ(buffer.Bookmarks().At(3), (TTextPos{4, 0}));
    ASSERT_EQ(buffer.LineMarks().All().size(), 1U);
    EXPECT_EQ(buffer.LineMarks().All()[0].line, 3);
    TBufferChange change = buffer.TakeChange();
    EXPECT_TRUE(change.lineCountChanged && change.bookmarksChanged && change.lineMarksChanged);
    EXPECT_EQ(change.firstLine, 0);
    EXPECT_FALSE(buffer.TakeChange().HasLines());

    // Deleting a bookmark's line takes the bookmark away.
    buffer.Replace({4, 0}, {4, 1}, "", TChangeKind::DeleteLine, {});
    buffer.Replace({3, 1}, {4, 0}, "", TChangeKind::DeleteLine, {});
    EXPECT_EQ(Text(buffer), "x\ny\na\nb");
    EXPECT_FALSE(buffer.Bookmarks().At(3));

    // Replacing the whole text drops history and marks, not the modified flag.
    buffer.Clear();
    EXPECT_TRUE(buffer.History().UndoList().Empty());
    EXPECT_TRUE(buffer.LineMarks().Empty());
    EXPECT_TRUE(buffer.Modified());
}

} // namespace
} // namespace quorvel
