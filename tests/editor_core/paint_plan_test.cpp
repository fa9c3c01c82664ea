// How lines are planned for painting: the colours every painter uses.
#include "editor/core/paint_plan.h"
#include "editor/core/tab_columns.h"
#include "tests/support/stub_highlighter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TStubHighlighter;

constexpr TPaintColours kColours{0x111111, 0xEEEEEE};

struct TRunText {
    std::string text;
    TColor foreground;
    TColor background;
    std::uint8_t styles;

    bool operator==(const TRunText&) const = default;
};

std::vector<TRunText> Runs(const TLinePaint& plan) {
    std::vector<TRunText> runs;
    for (const TPaintRun& run : plan.runs)
        runs.push_back(
            {std::string(plan.RunText(run)), run.foreground, run.background, run.styles.Bits()});
    return runs;
}

class PaintPlanTest : public ::testing::Test {
protected:
    PaintPlanTest() {
        stub.identifier.SetForeground(0x0000FF);
        stub.identifier.SetStyle(TFontStyles(0b0001));
        stub.string.SetForeground(0x00FF00);
        stub.string.SetBackground(0x333333);
        stub.space.SetBackground(0xFFFFFF);
    }

    TLinePaint Plan(std::string_view line, TRangeState state = TStubHighlighter::Normal()) {
        TLinePaint plan;
        TPaintPlanner(&stub, kColours, 8).PlanLine(line, 0, state, plan);
        return plan;
    }

    TStubHighlighter stub;
};

TEST_F(PaintPlanTest, NoneColoursTakeTheTextColourAndTheFill) {
    const TLinePaint plan = Plan("ab \"s\"");
    EXPECT_EQ(Runs(plan), (std::vector<TRunText>{{"ab", 0x0000FF, 0xFFFFFF, 1},
                                                 {" ", 0x111111, 0xFFFFFF, 0},
                                                 {"\"s\"", 0x00FF00, 0x333333, 0}}));
    EXPECT_EQ(plan.endFill, TColor{0xFFFFFF});

    // Without a whitespace background the painter's own background fills.
    stub.space.SetBackground(clNone);
    EXPECT_EQ(Runs(Plan("ab")), (std::vector<TRunText>{{"ab", 0x0000FF, 0xEEEEEE, 1}}));
    EXPECT_EQ(Plan("ab").endFill, TColor{0xEEEEEE});
}

TEST_F(PaintPlanTest, TheLineIsScannedAsStoredAndItsTokensShownWithTabsExpanded) {
    // The stub cuts words at blanks only: a tab stays inside its word, as the
    // token under the caret does, and the run covers the tab's whole width.
    const TLinePaint plan = Plan("a\tb");
    EXPECT_EQ(plan.text, "a       b");
    EXPECT_EQ(Runs(plan), (std::vector<TRunText>{{"a       b", 0x0000FF, 0xFFFFFF, 1}}));

    const TLinePaint spaced = Plan("ab\t\tc d");
    EXPECT_EQ(spaced.text, "ab              c d");
    ASSERT_EQ(spaced.runs.size(), 3U);
    EXPECT_EQ(spaced.runs[1].start.Value(), 17);
    EXPECT_EQ(spaced.RunText(spaced.runs[0]), "ab              c");
    EXPECT_EQ(spaced.RunText(spaced.runs[2]), "d");
}

TEST_F(PaintPlanTest, TheLineStartsInTheStateHandedIn) {
    stub.comment.SetForeground(0x808080);
    const TLinePaint plan = Plan("x} y", TStubHighlighter::InComment());
    EXPECT_EQ(plan.RunText(plan.runs.front()), "x}");
    EXPECT_EQ(plan.runs.front().foreground, TColor{0x808080});
    EXPECT_EQ(stub.GetRangeState(), TStubHighlighter::Normal());
}

TEST_F(PaintPlanTest, WithoutAnActiveHighlighterTheTextIsPlain) {
    TLinePaint plan;
    TPaintPlanner(nullptr, kColours, 4).PlanLine("\tld", 0, nullptr, plan);
    EXPECT_EQ(Runs(plan), (std::vector<TRunText>{{"    ld", 0x111111, 0xEEEEEE, 0}}));
    EXPECT_EQ(plan.endFill, TColor{0xEEEEEE});

    stub.SetEnabled(false);
    TPaintPlanner(&stub, kColours, 8).PlanLine("", 0, TStubHighlighter::Normal(), plan);
    EXPECT_TRUE(plan.runs.empty());
    EXPECT_EQ(stub.linesStarted, 0);
}

TEST_F(PaintPlanTest, EmptyTokensAreNotPlanned) {
    EXPECT_TRUE(Plan("").runs.empty());
}

/// The display columns `first` to before `last`.
TPlanColumns Span(std::int32_t first, std::int32_t last) {
    return {TDisplayColumn(first), TDisplayColumn(last)};
}

/// The runs of `whole` cut to `columns`, with their texts.
std::vector<TRunText> RunsIn(const TLinePaint& whole, const TPlanColumns& columns) {
    std::vector<TRunText> runs;
    const TDisplayColumn last = std::min(columns.last, whole.End());
    for (const TPaintRun& run : whole.runs) {
        const TDisplayColumn from = std::max(run.start, columns.first);
        const TDisplayColumn to = std::min(run.start + run.length, last);
        if (from < to)
            runs.push_back({whole.text.substr(static_cast<std::size_t>(from.Value()),
                                              static_cast<std::size_t>(to - from)),
                            run.foreground, run.background, run.styles.Bits()});
    }
    return runs;
}

TEST_F(PaintPlanTest, APlanOfSomeColumnsIsTheWholePlanCutToThem) {
    // Runs cut at the columns' edges keep their colours; the text kept is that
    // of the columns, from where they start; the fill is that of the line.
    const std::string line = "ab\t\"s x\" cd ef";
    for (TPaintPlanner planner :
         {TPaintPlanner(&stub, kColours, 4), TPaintPlanner(nullptr, kColours, 4)}) {
        TLinePaint whole;
        planner.PlanLine(line, 0, TStubHighlighter::Normal(), whole);
        for (const TPlanColumns columns : {Span(0, 3), Span(1, 7), Span(5, 100), Span(40, 50)}) {
            const std::vector<TRunText> expected = RunsIn(whole, columns);
            TLinePaint part;
            planner.PlanColumns(line, 0, TStubHighlighter::Normal(), columns, part);
            EXPECT_EQ(Runs(part), expected) << columns.first.Value();
            EXPECT_EQ(part.endFill, whole.endFill);
            EXPECT_EQ(part.End().Value(), std::min(columns.last, whole.End()).Value());
        }
    }
}

// A long line is planned from the kept point nearest before the columns, as
// far as they reach: the same runs and text as a plan of the whole line.
TEST_F(PaintPlanTest, ALongLinePlannedFromAKeptPointIsTheWholePlanCutToTheColumns) {
    std::string line;
    while (line.size() < 200'000)
        line += "ab \"s x\" cd {e} ";
    const TScanPoints::TLine stored{0, 1, line, TStubHighlighter::Normal()};
    const auto end = static_cast<std::int32_t>(line.size());
    for (TStubHighlighter* highlighter : {&stub, static_cast<TStubHighlighter*>(nullptr)}) {
        const TPaintPlanner planner(highlighter, kColours, 4);
        TLinePaint whole;
        planner.PlanLine(line, 0, TStubHighlighter::Normal(), whole);
        TScanPoints points;
        // The first plans keep points on their way; the later ones start there.
        for (const TPlanColumns columns :
             {Span(150'000, 150'080), Span(0, 80), Span(65'530, 65'610), Span(99'990, 100'070),
              Span(end - 30, end + 50), Span(150'001, 150'081)}) {
            // The line has no tabs: each byte is one display column.
            const TScanPoint from = points.Before(stored, TByteColumn(columns.first.Value()));
            TLinePaint part;
            planner.PlanColumnsFrom(stored, from, TDisplayColumn(from.byte), columns, points, part);
            EXPECT_EQ(Runs(part), RunsIn(whole, columns))
                << columns.first.Value() << " from " << from.byte;
            EXPECT_EQ(part.End().Value(), std::min(columns.last, whole.End()).Value())
                << columns.first.Value();
            if (columns.last > TDisplayColumn(end)) {
                EXPECT_EQ(part.endFill, whole.endFill) << columns.first.Value();
            }
        }
        if (highlighter != nullptr) {
            EXPECT_GT(points.Before(stored, TByteColumn(150'000)).byte, 130'000);
        }
    }
}

// Tabs are expanded from the point's display column on.
TEST_F(PaintPlanTest, ALongLinePlannedFromAKeptPointExpandsItsTabs) {
    std::string line;
    while (line.size() < 100'000)
        line += "a\tbc\t\td ";
    const TPaintPlanner planner(nullptr, kColours, 4);
    const std::string shown = ExpandTabs(line, 4);
    const TScanPoints::TLine stored{0, 1, line, nullptr};
    TScanPoints points;
    for (const std::int32_t first : {0, 7, 70'001}) {
        // The byte under a column and the column it starts at.
        std::int32_t byte = 0;
        TDisplayColumn column(0);
        while (NextColumn(column, line[static_cast<std::size_t>(byte)], 4) <= TDisplayColumn(first))
            column = NextColumn(column, line[static_cast<std::size_t>(byte++)], 4);
        TLinePaint part;
        planner.PlanColumnsFrom(stored, {byte, nullptr}, column, Span(first, first + 60), points,
                                part);
        EXPECT_EQ(part.textStart.Value(), first);
        EXPECT_EQ(part.text, shown.substr(static_cast<std::size_t>(first), 60)) << first;
    }
}

} // namespace
} // namespace quorvel
