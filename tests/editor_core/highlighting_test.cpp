#include "editor/core/editor_engine.h"
#include "editor/core/line_walk.h"
#include "tests/support/editor_text.h"
#include "tests/support/stub_highlighter.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;
using testing::TStubHighlighter;
using testing::TTempFile;

/// Remembers what the editor told.
class TChangeLog final : public TEditorListener {
public:
    std::vector<TEditorChange> changes;
    void EditorChanged(const TEditorChange& change) override { changes.push_back(change); }
};

/// The states a scan of every line from the root gives.
std::vector<TRangeState> FullScan(const TEditorEngine& editor) {
    TStubHighlighter scanner;
    std::vector<TRangeState> states;
    TRangeState state = FirstLineState(scanner);
    for (std::int32_t i = 0; i < editor.Lines().Count(); ++i) {
        states.push_back(state);
        state = StateAfterLine(scanner, state, i, editor.Lines()[i]);
    }
    return states;
}

std::vector<TRangeState> StoredStates(const TEditorEngine& editor) {
    std::vector<TRangeState> states;
    for (std::int32_t i = 0; i < editor.Document().Count(); ++i)
        states.push_back(editor.Document().State(i));
    return states;
}

class HighlightingTest : public ::testing::Test {
protected:
    HighlightingTest() {
        editor.AddListener(&log);
        editor.SetLinesInWindow(10);
    }

    /// Loads the text, attaches the highlighter and forgets what that cost.
    void Start(std::string_view marked) {
        SetEditorText(editor, marked);
        editor.SetHighlighter(&highlighter);
        highlighter.linesStarted = 0;
        log.changes.clear();
    }

    TStubHighlighter highlighter;
    TEditorEngine editor;
    TChangeLog log;
};

TEST_F(HighlightingTest, AttachingScansEveryLineFromTheRoot) {
    SetEditorText(editor, "a {b\nc\nd} x\ne");
    editor.SetHighlighter(&highlighter);
    EXPECT_EQ(highlighter.linesStarted, 4);
    const std::vector<TRangeState> expected = {
        TStubHighlighter::Normal(), TStubHighlighter::InComment(), TStubHighlighter::InComment(),
        TStubHighlighter::Normal()};
    EXPECT_EQ(StoredStates(editor), expected);
}

TEST_F(HighlightingTest, RescanStopsAtTheFirstUnchangedState) {
    struct Case {
        const char* text;
        const char* commands;
        int linesScanned;
        std::int32_t firstRepainted;
        std::int32_t lastRepainted;
    };
    const Case cases[] = {
        // The last line decides no stored state: nothing to scan.
        {"a {b\nc\nd} x\n|e", "'x'", 0, 3, 3},
        // A change that leaves the next line's state: that one line.
        {"|a {b\nc\nd} x\ne", "'x'", 1, 0, 0},
        // Closing the comment early changes the states down to line 2.
        {"a {b|\nc\nd} x\ne", "'}'", 3, 0, 2},
        {"a |{b\nc\nd} x\ne", "ecDeleteChar", 3, 0, 2},
        // A new first line: from the root, then on until the states agree;
        // lines below have moved (-1: repaint from the first line on).
        {"|a {b\nc\nd} x\ne", "ecInsertLine", 2, 0, -1},
        // Joining lines rescans from the line before.
        {"a {b\nc\n|d} x\ne", "ecDeleteLastChar", 2, 1, -1},
    };
    for (const Case& c : cases) {
        Start(c.text);
        RunCommands(editor, c.commands);
        EXPECT_EQ(highlighter.linesStarted, c.linesScanned) << c.text << " + " << c.commands;
        ASSERT_EQ(log.changes.size(), 1U);
        EXPECT_EQ(log.changes[0].firstLine, c.firstRepainted) << c.text << " + " << c.commands;
        EXPECT_EQ(log.changes[0].lineCountChanged, c.lastRepainted < 0);
        if (c.lastRepainted >= 0) {
            EXPECT_EQ(log.changes[0].lastLine, c.lastRepainted) << c.text << " + " << c.commands;
        }
        EXPECT_EQ(StoredStates(editor), FullScan(editor)) << c.text << " + " << c.commands;
    }
}

TEST_F(HighlightingTest, WhereEveryLineEndsInTheResetStateEditsScanNothing) {
    highlighter.linesEndInResetState = true;
    Start("a b|\nc\nd");
    RunCommands(editor, "'x' ecLineBreak 'y' ecLineBreak ecUndo ecDeleteLastChar ecDeleteLine");
    EXPECT_EQ(highlighter.linesStarted, 0);
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
}

TEST_F(HighlightingTest, PastedLinesAreAllScanned) {
    Start("x|\ny");
    // A new line's placeholder state must never stop the rescan early.
    editor.TypeText("a");
    RunCommands(editor, "ecLineBreak ecLineBreak ecLineBreak '{' ecLineBreak ecLineBreak");
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
    RunCommands(editor, "ecUndo ecUndo ecUndo");
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
}

TEST_F(HighlightingTest, AppendedLinesAreScanned) {
    Start("{a|");
    editor.Lines().Add("b}");
    editor.Lines().Add("c");
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
    EXPECT_EQ(editor.Document().State(2), TStubHighlighter::Normal());
}

TEST_F(HighlightingTest, ChangeNoticeRepaintsWithoutRescan) {
    Start("a {b\n|c");
    highlighter.Touch();
    EXPECT_EQ(highlighter.linesStarted, 0);
    ASSERT_EQ(log.changes.size(), 1U);
    EXPECT_TRUE(log.changes[0].highlighterChanged);
    EXPECT_EQ(log.changes[0].lastLine, 1);
}

TEST_F(HighlightingTest, TokenAtAPositionComesFromTheStoredState) {
    Start("a {b\nc }d|");
    const auto inComment = editor.TokenAt({1, 0});
    ASSERT_TRUE(inComment.has_value());
    EXPECT_EQ(inComment->style, &highlighter.comment);
    EXPECT_EQ(inComment->text, "c }");
    const auto after = editor.TokenAt({1, 3});
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->style, &highlighter.identifier);
    EXPECT_FALSE(editor.TokenAt({1, 4}).has_value());
}

TEST_F(HighlightingTest, ListenersHearOnceAfterEachOperation) {
    Start("ab|c");
    RunCommands(editor, "ecSelLeft");
    ASSERT_EQ(log.changes.size(), 1U);
    EXPECT_TRUE(log.changes[0].caretMoved);
    EXPECT_FALSE(log.changes[0].statusChanged);
    RunCommands(editor, "'x'");
    ASSERT_EQ(log.changes.size(), 2U);
    EXPECT_TRUE(log.changes[1].statusChanged) << "modified and undo state";
    EXPECT_EQ(log.changes[1].firstLine, 0);
    RunCommands(editor, "ecToggleMode ecSetMarker2");
    ASSERT_EQ(log.changes.size(), 4U);
    EXPECT_TRUE(log.changes[2].statusChanged);
    EXPECT_TRUE(log.changes[3].bookmarksChanged);
    RunCommands(editor, "ecContextHelp");
    EXPECT_EQ(log.changes.size(), 4U) << "nothing changed, nothing told";
}

/// Seeded random edits; after each, every stored state that the editor
/// counts as known must be that of a full scan. With `reloads`, the text is
/// loaded from a file every so often, so that many edits land while the scan
/// of the loaded lines is unfinished, and the scan goes on in small slices.
void RandomEdits(TEditorEngine& editor, bool reloads) {
    std::mt19937 random(20261217);
    const std::string alphabet = "ab{} (";
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TTempFile file;
    std::string loaded;
    for (int i = 0; i < 40; ++i)
        loaded += std::string(i % 7 == 3 ? "x {" : i % 5 == 1 ? "} y" : "ab") + "\n";
    file.Write(loaded);
    editor.SetLinesInWindow(3);
    for (int step = 0; step < 3000; ++step) {
        if (reloads && step % 200 == 0) {
            editor.Lines().LoadFromFile(file.Path());
            ASSERT_FALSE(editor.AllStatesKnown());
        }
        const std::int32_t line = pick(std::max(1, editor.Lines().Count()));
        const std::int32_t column = pick(8);
        switch (pick(10)) {
        case 0:
            editor.MoveCaretTo({line, column});
            RunCommands(editor, "ecLineBreak");
            break;
        case 1:
            editor.MoveCaretTo({line, column});
            RunCommands(editor, "ecDeleteLastChar");
            break;
        case 2:
            editor.MoveCaretTo({line, column});
            RunCommands(editor, "ecDeleteChar");
            break;
        case 3:
            editor.SetSelection({line, column},
                                {pick(std::max(1, editor.Lines().Count())), pick(8)});
            editor.DeleteSelection();
            break;
        case 4:
            RunCommands(editor, "ecUndo");
            break;
        case 5:
            RunCommands(editor, "ecRedo");
            break;
        case 6:
            editor.MoveCaretTo({line, column});
            RunCommands(editor, "ecDeleteLine");
            break;
        case 7:
            if (pick(20) == 0)
                editor.Lines().Add(pick(2) ? "{" : "}");
            break;
        case 8:
            if (editor.Lines().Count() > 0 && pick(4) == 0)
                editor.ReplaceLineTexts({{line, pick(2) ? "a{" : "}b"}}, {line, 0}, {line, 0});
            break;
        default:
            editor.MoveCaretTo({line, column});
            editor.TypeChar(
                alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]);
            break;
        }
        if (reloads && pick(3) == 0)
            editor.ScanStateLines(1 + pick(4));
        const std::vector<TRangeState> full = FullScan(editor);
        const std::vector<TRangeState> stored = StoredStates(editor);
        for (std::int32_t i = 0; i < editor.Lines().Count(); ++i) {
            if (!editor.StateKnown(i))
                break;
            ASSERT_EQ(stored[static_cast<std::size_t>(i)], full[static_cast<std::size_t>(i)])
                << "step " << step << " line " << i;
        }
        if (!reloads) {
            ASSERT_TRUE(editor.AllStatesKnown());
        }
    }
    editor.KnowAllStates();
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
}

TEST_F(HighlightingTest, RandomEditsKeepTheStatesOfAFullScan) {
    Start("a {b\nc\nd} x\ne\n{\n}\nf|");
    RandomEdits(editor, false);
}

TEST_F(HighlightingTest, RandomEditsDuringTheScanOfALoadedFileKeepItsStates) {
    Start("");
    RandomEdits(editor, true);
}

TEST_F(HighlightingTest, ALoadedFileIsScannedInSlicesAfterItsFirstScreen) {
    TTempFile file;
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += i % 4 == 0 ? "{ a\n" : "b }\n";
    file.Write(text);
    editor.SetHighlighter(&highlighter);
    editor.SetLinesInWindow(5);
    log.changes.clear();
    editor.Lines().LoadFromFile(file.Path());
    // The first screen and the line below it; no colours for the rest yet.
    EXPECT_TRUE(editor.StateKnown(5));
    EXPECT_FALSE(editor.StateKnown(6));
    EXPECT_FALSE(editor.AllStatesKnown());
    EXPECT_FALSE(editor.TokenAt({20, 0}).has_value());
    log.changes.clear();
    editor.ScanStateLines(10);
    ASSERT_EQ(log.changes.size(), 1U);
    // The lines whose states became known are repainted, and the line before,
    // whose end is coloured by the state the next line starts in.
    EXPECT_EQ(log.changes[0].firstLine, 5);
    EXPECT_EQ(log.changes[0].lastLine, 15);
    editor.ScanStates(std::chrono::hours(1));
    EXPECT_TRUE(editor.AllStatesKnown());
    EXPECT_EQ(StoredStates(editor), FullScan(editor));
    EXPECT_TRUE(editor.TokenAt({20, 0}).has_value());
}

TEST_F(HighlightingTest, BracketMatchingScansOnToTheLinesItPasses) {
    TTempFile file;
    file.Write("(\n{\n)\n}\n)\n");
    editor.SetHighlighter(&highlighter);
    editor.SetLinesInWindow(1);
    editor.Lines().LoadFromFile(file.Path());
    ASSERT_FALSE(editor.AllStatesKnown());
    // The ")" in the comment is skipped as it is with every state known.
    RunCommands(editor, "ecMatchBracket");
    EXPECT_EQ(editor.CaretPos(), (TTextPos{4, 0}));
}

TEST_F(HighlightingTest, BracketMatchingSkipsPlainBrackets) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"|(a (b) c)", "(a (b) c|)"},
        {"(a (b) c|)", "|(a (b) c)"},
        {"(a (b) c)|", "|(a (b) c)"},
        // In a comment or a string a bracket does not count.
        {"|(a {)} c)", "(a {)} c|)"},
        {"|(a \")\" c)", "(a \")\" c|)"},
        {"|[x\n{]\n}]", "[x\n{]\n}|]"},
        {"a|b", "a|b"},
        {"|(a", "|(a"},
        {"|<a>", "<a|>"},
    };
    for (const Case& c : cases) {
        Start(c.before);
        RunCommands(editor, "ecMatchBracket");
        EXPECT_EQ(EditorText(editor), c.after) << c.before;
    }
    // Without a highlighter every bracket counts.
    editor.SetHighlighter(nullptr);
    SetEditorText(editor, "|(a {)} c)");
    RunCommands(editor, "ecMatchBracket");
    EXPECT_EQ(EditorText(editor), "(a {|)} c)");
}

} // namespace
} // namespace quorvel
