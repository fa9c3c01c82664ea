/*
 * Checks the assembler definition lookup at three levels: DefinesName decides whether one line
 * defines a name, NameAt picks the name under the caret, and FindDefinition searches an editor's
 * document for the definition that applies at the caret's line. Each test walks a table of cases
 * and reports the failing input alongside the mismatch.
 */
#include "editor/core/definition_lookup.h"
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel {
namespace {

// A line defines the name as a label before a colon or as the first word after .equ, .set, .def,
// .define or .macro, in any letter case and after leading blanks; the word must match whole, so
// "loops:", "xloop:" and ".equloop" do not count.
TEST(DefinitionLookup, KnowsTheLinesThatDefineAName) {
    const struct {
        const char* line;
        bool defines;
    } cases[] = {
        {"loop:", true},
        {"LOOP: rjmp loop", true},
        {"\tloop:  ; indented", true},
        {".equ loop = 5", true},
        {"  .EQU\tLoop=5", true},
        {".set loop = 1", true},
        {".def loop = r16", true},
        {".define loop 1", true},
        {"  .DEFINE LOOP", true},
        {".defined loop", false},
        {".macro loop", true},
        {".MACRO LOOP ; with a comment", true},
        {"rjmp loop", false},
        {"loops:", false},
        {"xloop:", false},
        {".equ loops = 5", false},
        {".equ other = loop", false},
        {".equloop = 5", false},
        {"; loop:", false},
        {".endm loop", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefinesName(c.line, "loop"), c.defines) << c.line;
}

TEST(DefinitionLookup, TakesTheNameAtTheCaret) {
    EXPECT_EQ(NameAt("  rjmp main_loop ; x", 9), "main_loop");
    EXPECT_EQ(NameAt("  rjmp main_loop ; x", 16), "main_loop"); // right behind it
    EXPECT_EQ(NameAt("  rjmp main_loop ; x", 7), "main_loop");
    // Column 1 lies in the leading blanks and touches no name, so the result is empty; a column
    // past the line end, as 40 on "x", still yields the last name.
    EXPECT_EQ(NameAt("  rjmp main_loop ; x", 1), "");
    EXPECT_EQ(NameAt("ldi r16,LOW(RAMEND)", 14), "RAMEND");
    EXPECT_EQ(NameAt("x", 40), "x");
    EXPECT_EQ(NameAt("", 0), "");
}

TEST(DefinitionLookup, FindsTheDefinitionInForceAtTheCaretsLine) {
    TEditorEngine editor;
    testing::SetEditorText(editor, "|  rjmp loop\n"         // 0
                                   ".set count = 1\n"       // 1
                                   "loop:\n"                // 2
                                   "  ldi r16, count\n"     // 3
                                   ".SET Count = count+1\n" // 4
                                   "  ldi r16, count\n"     // 5
                                   ".define flag\n"         // 6
                                   ".def acc = r16\n"       // 7
                                   ".def acc = r17");       // 8
    const TDocument& document = editor.Document();
    const struct {
        const char* name;
        TTextPos caret;
        std::optional<TTextPos> found;
    } cases[] = {
        {"count", {3, 12}, TTextPos{1, 5}}, // the last one before the line
        {"count", {5, 12}, TTextPos{4, 5}},
        {"count", {4, 15}, TTextPos{1, 5}}, // a new value takes the one before
        {"count", {0, 0}, TTextPos{1, 5}},  // none before: the first after
        {"loop", {0, 8}, TTextPos{2, 0}},
        {"loop", {2, 0}, TTextPos{2, 0}}, // only its own line
        {"flag", {0, 0}, TTextPos{6, 8}},
        {"acc", {8, 6}, TTextPos{7, 5}},
        {"acc", {8, 0}, TTextPos{7, 5}},
        {"other", {0, 0}, std::nullopt},
        {"", {0, 0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindDefinition(document, c.name, c.caret), c.found)
            << c.name << " from line " << c.caret.line;
}

} // namespace
} // namespace quorvel
