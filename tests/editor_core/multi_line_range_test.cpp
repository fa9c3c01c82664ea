// A rule set with a block comment "{ ... }" that runs over line ends and has
// delimiters of its own: what the editor decides from the highlighter must
// come from the states it stores, never from the line it painted or probed
// last.

#include "editor/core/editor_engine.h"
#include "editor/core/paint_plan.h"
#include "editor/core/tab_columns.h"
#include "highlighter/rule_highlighter.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::RunCommands;
using testing::SetEditorText;

constexpr TColor kCommentFill = 0x00FFFF;
constexpr TPaintColours kColours{0x000000, 0xEEEEEE};

/// "." ends words in code, not in the comment; a tab is no delimiter of
/// either, so it stays inside its word.
class MultiLineRangeTest : public ::testing::Test {
protected:
    MultiLineRangeTest() {
        TRuleRange& root = highlighter.RootRange();
        root.DelimiterChars = TCharSet::Of(".,;{}()");
        auto comment = std::make_unique<TRuleRange>("{", "}");
        comment->Name = "comment";
        comment->DelimiterChars = TCharSet::Of("}");
        comment->SetAnyTerm(true);
        comment->Def().SetBackground(kCommentFill);
        root.AddRange(std::move(comment));
    }

    void Start(std::string_view marked) {
        SetEditorText(editor, marked);
        editor.SetHighlighter(&highlighter);
    }

    TPaintPlanner Planner() { return TPaintPlanner(&highlighter, kColours, 8); }

    /// Ways to leave the highlighter behind in another range: paint a line
    /// that ends in the comment or in code, probe a token inside the comment
    /// (the walk stops there) or in code.
    std::vector<std::function<void()>> Disturbances() {
        const auto paint = [this](std::int32_t line) {
            TLinePaint plan;
            Planner().PlanLine(editor.Document().Line(line), line, editor.Document().State(line),
                               plan);
        };
        return {[] {}, [paint] { paint(0); }, [paint] { paint(3); },
                [this] {
                    editor.TokenAt({0, 6});
                },
                [this] {
                    editor.TokenAt({3, 0});
                }};
    }

    TRuleHighlighter highlighter;
    TEditorEngine editor;
};

constexpr const char* kText = "a.b {x.y\n"
                              "c.d e.f\n"
                              "g.h} i.j\n"
                              "k.l\tm.n";

TEST_F(MultiLineRangeTest, WordMovementAndWordSelectionFollowTheLinesOwnState) {
    Start(kText);
    const struct {
        TTextPos from;
        const char* commands;
        TTextPos caret;
    } moves[] = {
        // Line 1 starts in the comment, where "." is part of a word.
        {{1, 0}, "ecWordRight", {1, 4}},
        {{1, 7}, "ecWordLeft", {1, 4}},
        // Line 3 starts in code, where "." is a word of its own.
        {{3, 0}, "ecWordRight", {3, 1}},
        {{3, 7}, "ecWordLeft", {3, 6}},
    };
    for (const auto& disturb : Disturbances()) {
        for (const auto& move : moves) {
            editor.MoveCaretTo(move.from);
            disturb();
            RunCommands(editor, move.commands);
            EXPECT_EQ(editor.CaretPos(), move.caret)
                << move.commands << " from line " << move.from.line;
        }
        disturb();
        editor.SelectWordAt({1, 1});
        EXPECT_EQ(editor.SelectionAnchor(), (TTextPos{1, 0}));
        EXPECT_EQ(editor.CaretPos(), (TTextPos{1, 3}));
        disturb();
        editor.SelectWordAt({3, 2});
        EXPECT_EQ(editor.SelectionAnchor(), (TTextPos{3, 2}));
        EXPECT_EQ(editor.CaretPos(), (TTextPos{3, 3}));
    }
}

TEST_F(MultiLineRangeTest, TheFillComesFromTheStateTheLineEndsIn) {
    Start(kText);
    const TColor ends[] = {kCommentFill, kCommentFill, kColours.background, kColours.background};
    for (const auto& disturb : Disturbances()) {
        for (std::int32_t line = 0; line < editor.Document().Count(); ++line) {
            disturb();
            TLinePaint plan;
            Planner().PlanLine(editor.Document().Line(line), line, editor.Document().State(line),
                               plan);
            EXPECT_EQ(plan.endFill, ends[line]) << "line " << line;
        }
        disturb();
        EXPECT_EQ(Planner().FillBelow(editor.Document()), kColours.background);
    }
    // A text that ends inside the comment is filled below in the comment's colour.
    Start("a {b\nc");
    for (const auto& disturb : {std::function<void()>([] {}), std::function<void()>([this] {
                                    editor.TokenAt({0, 0});
                                })}) {
        disturb();
        EXPECT_EQ(Planner().FillBelow(editor.Document()), kCommentFill);
    }
}

TEST_F(MultiLineRangeTest, TabbedLinesAreCutAlikeWhenPaintedAndWhenProbed) {
    Start("k.l\tm.n\tp\n{a\tb.c\n\td}\tx");
    for (std::int32_t line = 0; line < editor.Document().Count(); ++line) {
        const std::string_view text = editor.Document().Line(line);
        const auto display = [&](std::int32_t byte) {
            return TDisplayColumn(static_cast<std::int32_t>(
                ExpandTabs(text.substr(0, static_cast<std::size_t>(byte)), 8).size()));
        };
        TLinePaint plan;
        Planner().PlanLine(text, line, editor.Document().State(line), plan);
        for (std::int32_t byte = 0; byte < static_cast<std::int32_t>(text.size()); ++byte) {
            const std::optional<TTokenAtPos> token = editor.TokenAt({line, byte});
            ASSERT_TRUE(token.has_value());
            const TDisplayColumn column = display(byte);
            const auto run = std::find_if(plan.runs.begin(), plan.runs.end(), [&](const auto& r) {
                return r.start <= column && column < r.start + r.length;
            });
            ASSERT_NE(run, plan.runs.end()) << "line " << line << " byte " << byte;
            EXPECT_EQ(run->start.Value(), display(token->start).Value())
                << "line " << line << " byte " << byte;
            EXPECT_EQ((run->start + run->length).Value(),
                      display(token->start + static_cast<std::int32_t>(token->text.size())).Value())
                << "line " << line << " byte " << byte;
        }
    }
}

} // namespace
} // namespace quorvel
