#include "editor/core/editor_engine.h"
#include "editor/core/line_walk.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;

/// The editor with the shipped AVR rules attached.
class AvrEditorTest : public ::testing::Test {
protected:
    AvrEditorTest() { highlighter.SetSyntax(AvrRuleMarkup()); }

    void Start(std::string_view marked) {
        SetEditorText(editor, marked);
        editor.SetHighlighter(&highlighter);
    }

    TRuleHighlighter highlighter;
    TEditorEngine editor;
};

TEST_F(AvrEditorTest, BracketMatchingNeverFindsAPartner) {
    // Every bracket is a delimiter token in the plain style of its range, in
    // code and in comments alike, so each one is skipped and the caret stays.
    const char* const cases[] = {
        "ldi r16, |(1 << 4)", "ldi r16, (1 << 4|)", "|[x]\n(y)",
        "; a |(comment)",     ".db |\"(\", 0",      "out PORTB, r16 |{",
    };
    for (const char* text : cases) {
        Start(text);
        RunCommands(editor, "ecMatchBracket");
        EXPECT_EQ(EditorText(editor), text);
    }
}

TEST_F(AvrEditorTest, WordMovementUsesTheRangesWordCharacters) {
    // "." and "-" are no delimiters of the root range, "_" is one.
    Start("|.equ my_value = -x");
    RunCommands(editor, "ecWordRight");
    EXPECT_EQ(EditorText(editor), ".equ |my_value = -x");
    RunCommands(editor, "ecWordRight");
    EXPECT_EQ(EditorText(editor), ".equ my|_value = -x");
}

TEST_F(AvrEditorTest, EditsKeepTheStatesOfAFullScan) {
    Start("ldi r16, 0x1F ; set\n|.equ N = 0b0101\n\tout PORTB, r16");
    std::mt19937 random(5);
    const std::string alphabet = "; x0b1.";
    for (int step = 0; step < 500; ++step) {
        const auto line =
            static_cast<std::int32_t>(random() % static_cast<unsigned>(editor.Lines().Count()));
        editor.MoveCaretTo({line, static_cast<std::int32_t>(random() % 12)});
        if (random() % 4 == 0)
            RunCommands(editor, random() % 2 ? "ecLineBreak" : "ecDeleteLastChar");
        else
            editor.TypeChar(alphabet[random() % alphabet.size()]);
        TRangeState state = FirstLineState(highlighter);
        for (std::int32_t i = 0; i < editor.Lines().Count(); ++i) {
            ASSERT_EQ(editor.Document().State(i), state) << "line " << i;
            state = StateAfterLine(highlighter, state, i, editor.Lines()[i]);
        }
    }
}

} // namespace
} // namespace quorvel
