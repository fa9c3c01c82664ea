#include "editor/core/definition_lookup.h"
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvel {
namespace {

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
    EXPECT_EQ(NameAt("  rjmp main_loop ; x", 1), "");
    EXPECT_EQ(NameAt("ldi r16,LOW(RAMEND)", 14), "RAMEND");
    EXPECT_EQ(NameAt("x", 40), "x");
    EXPECT_EQ(NameAt("", 0), "");
}

TEST(DefinitionLookup, FindsTheFirstDefinitionAfterTheCaretAndWraps) {
    TEditorEngine editor;
    testing::SetEditorText(editor, "|.equ A = 1\n"   // 0
                                   "rjmp a\n"        // 1
                                   "a:\n"            // 2
                                   "  rjmp other\n"  // 3
                                   ".set a = 2\n"    // 4
                                   ".def aa = r16"); // 5
    const TDocument& document = editor.Document();
    EXPECT_EQ(FindDefinition(document, "a", {1, 5}), (TTextPos{2, 0}));
    EXPECT_EQ(FindDefinition(document, "a", {2, 0}), (TTextPos{4, 5}));
    EXPECT_EQ(FindDefinition(document, "a", {4, 0}), (TTextPos{0, 5})); // wrapped
    EXPECT_EQ(FindDefinition(document, "aa", {0, 0}), (TTextPos{5, 5}));
    EXPECT_EQ(FindDefinition(document, "aa", {5, 0}), (TTextPos{5, 5}));
    EXPECT_EQ(FindDefinition(document, "other", {0, 0}), std::nullopt);
    EXPECT_EQ(FindDefinition(document, "", {0, 0}), std::nullopt);
}

} // namespace
} // namespace quorvel
