// How lines are planned for painting: the colours every painter uses.
#include "editor/core/paint_plan.h"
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

TEST_F(PaintPlanTest, TabsAreExpandedBeforeTheScan) {
    const TLinePaint plan = Plan("a\tb");
    EXPECT_EQ(plan.text, "a       b");
    ASSERT_FALSE(plan.runs.empty());
    EXPECT_EQ(plan.runs.back().start, 8);
    EXPECT_EQ(plan.RunText(plan.runs.back()), "b");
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

TEST_F(PaintPlanTest, APlanOfSomeColumnsIsTheWholePlanCutToThem) {
    // Runs cut at the columns' edges keep their colours; the text kept is that
    // of the columns, from where they start; the fill is that of the line.
    const std::string line = "ab\t\"s x\" cd ef";
    for (TPaintPlanner planner :
         {TPaintPlanner(&stub, kColours, 4), TPaintPlanner(nullptr, kColours, 4)}) {
        TLinePaint whole;
        planner.PlanLine(line, 0, TStubHighlighter::Normal(), whole);
        for (const TPlanColumns columns :
             {TPlanColumns{0, 3}, TPlanColumns{1, 7}, TPlanColumns{5, 100}, TPlanColumns{40, 50}}) {
            std::vector<TRunText> expected;
            const std::int32_t last = std::min<std::int32_t>(columns.last, whole.End());
            for (const TPaintRun& run : whole.runs) {
                const std::int32_t from = std::max(run.start, columns.first);
                const std::int32_t to = std::min(run.start + run.length, last);
                if (from < to)
                    expected.push_back({whole.text.substr(static_cast<std::size_t>(from),
                                                          static_cast<std::size_t>(to - from)),
                                        run.foreground, run.background, run.styles.Bits()});
            }
            TLinePaint part;
            planner.PlanColumns(line, 0, TStubHighlighter::Normal(), columns, part);
            EXPECT_EQ(Runs(part), expected) << columns.first;
            EXPECT_EQ(part.endFill, whole.endFill);
            EXPECT_EQ(part.End(), std::min(last, whole.End()));
        }
    }
}

} // namespace
} // namespace quorvel
