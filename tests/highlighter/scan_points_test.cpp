// Long lines keep resume points while they are scanned. Through random edits
// on a long line, under random rules with ranges that outlive their line,
// case-insensitive ranges and long keywords, the editor's stored states stay
// those of a scan of every line from the first, and a scan that goes on from
// a kept point cuts exactly the tokens of a scan from the line's start.

#include "tests/support/entry_scan.h"
#include "tests/support/random_rules.h"
#include "tests/support/rule_builder.h"

#include "editor/core/editor_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TRandomRules;
using testing::TRuleBuilder;

constexpr std::int32_t kLong = 1; // the long line's index

void ExpectStatesOfAScanFromTheFirstLine(const TEditorEngine& editor, TRuleHighlighter& highlighter,
                                         unsigned seed) {
    highlighter.ResetRangeState();
    for (std::int32_t k = 0; k < editor.Lines().Count(); ++k) {
        ASSERT_EQ(editor.Document().State(k), highlighter.GetRangeState())
            << "seed " << seed << ", line " << k;
        highlighter.StartLine(editor.Lines()[k], k);
        highlighter.ScanToLineEnd();
    }
}

TEST(ScanPoints, EditsOnALongLineKeepStatesAndResumedTokensExact) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        TRandomRules random(seed);
        TRuleHighlighter& highlighter = random.Rules().highlighter;
        std::mt19937& next = random.Random();
        TEditorEngine editor;
        editor.SetHighlighter(&highlighter);
        editor.Lines().Add(random.Line());
        editor.Lines().Add(random.LongLine(100'000));
        editor.Lines().Add(random.Line());
        editor.Lines().Add(random.Line());
        editor.SetReadOnly(false);
        for (int step = 0; step < 24; ++step) {
            const std::string_view line = editor.Lines()[kLong];
            const auto length = static_cast<std::int32_t>(line.size());
            const TRangeState start = editor.Document().State(kLong);
            const TScanPoints::TLine current{kLong, editor.Document().Version(), line, start};
            // Painting or a style query from a kept point, somewhere.
            const TScanPoint point = editor.ScanPoints().Before(
                current, TByteColumn(static_cast<std::int32_t>(next() % length)));
            const std::vector<TCutToken> whole =
                ScanByLine(highlighter, *static_cast<const TRuleRange*>(start), line);
            const auto resumed = std::ranges::find_if(
                whole, [&](const TCutToken& token) { return token.Begin >= point.byte; });
            ASSERT_EQ(
                ScanResumedAt(highlighter, *static_cast<const TRuleRange*>(start), line, point),
                std::vector<TCutToken>(resumed, whole.end()))
                << "seed " << seed << ", step " << step << ", from " << point.byte;
            const TTextPos asked{kLong, static_cast<std::int32_t>(next() % length)};
            const std::optional<TTokenAtPos> style = editor.TokenAt(asked);
            ASSERT_TRUE(style);
            const auto covering = std::ranges::find_if(
                whole, [&](const TCutToken& token) { return token.End > asked.column; });
            EXPECT_EQ(style->start, covering->Begin) << "seed " << seed << ", step " << step;
            EXPECT_EQ(style->style, covering->Style) << "seed " << seed << ", step " << step;

            // An edit right at, before or behind that point, or anywhere.
            const std::int32_t at =
                next() % 2 == 0
                    ? std::clamp(point.byte + static_cast<std::int32_t>(next() % 3) - 1, 0, length)
                    : static_cast<std::int32_t>(next() % length);
            editor.MoveCaretTo({kLong, at});
            switch (next() % 4) {
            case 0:
                editor.TypeText(random.Line().substr(0, 1 + next() % 8));
                break;
            case 1:
                editor.SetSelection(
                    {kLong, at},
                    {kLong, std::min(length, at + 1 + static_cast<std::int32_t>(next() % 5))});
                editor.ExecuteCommand(TEditorCommand::ecDeleteChar);
                break;
            case 2:
                editor.TypeChar("abkK01 ,;.#x("[next() % 13]);
                break;
            default:
                editor.ExecuteCommand(TEditorCommand::ecUndo);
                break;
            }
            ExpectStatesOfAScanFromTheFirstLine(editor, highlighter, seed);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// A comment opened or closed in the middle of a long line changes the state
// at every boundary behind it, though not the boundaries: the scan must not
// take the points from before the edit for its own there.
TEST(ScanPoints, AnEditThatOpensOrClosesARangeChangesTheLinesAfterIt) {
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    rules.Group(rules.Root(), "kw", {"ldi"});
    rules.Sub(rules.Root(), "comment", "{", "}");
    rules.highlighter.PrepareRules();
    std::string line;
    while (line.size() < 200'000)
        line += "ldi r1 ";
    TEditorEngine editor;
    editor.SetHighlighter(&rules.highlighter);
    for (const std::string_view text :
         {std::string_view("a"), std::string_view(line), std::string_view("b")})
        editor.Lines().Add(text);
    editor.SetReadOnly(false);
    // Typed in turn; each leaves the line's end in or out of the comment.
    const struct {
        std::int32_t at;
        std::string_view typed;
        const char* nextLineStartsIn;
    } edits[] = {{100'002, "{", "comment"}, {100'010, "}", "Root"},   {150'000, "{", "comment"},
                 {50'000, "}", "comment"},  {20'001, "{", "comment"}, {160'000, "}", "Root"}};
    for (const auto& edit : edits) {
        editor.MoveCaretTo({kLong, edit.at});
        editor.TypeText(edit.typed);
        EXPECT_EQ(static_cast<const TRuleRange*>(editor.Document().State(kLong + 1))->Name,
                  edit.nextLineStartsIn)
            << edit.at;
        ExpectStatesOfAScanFromTheFirstLine(editor, rules.highlighter, 0);
    }
}

} // namespace
} // namespace quorvel
