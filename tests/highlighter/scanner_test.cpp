#include "highlighter/rule_highlighter.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(RuleHighlighterTest, FreshHighlighterScansAnEmptyLineAsOneEmptyToken) {
    TRuleHighlighter highlighter;
    highlighter.StartLine("", 0);
    EXPECT_EQ(highlighter.TokenStart(), 0);
    EXPECT_EQ(highlighter.TokenText(), "");
    EXPECT_EQ(highlighter.TokenStyle(), &highlighter.RootRange().Def());
    EXPECT_FALSE(highlighter.AtLineEnd());
    highlighter.NextToken();
    EXPECT_TRUE(highlighter.AtLineEnd());
}

} // namespace
} // namespace quorvel
