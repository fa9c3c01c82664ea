/*
 * Checks how the rule highlighter cuts single lines into styled tokens and answers the editor's
 * queries about keywords, word characters, default styles and sample text. `TRuleBuilder::Scan`
 * renders a line as "[text]style ..." followed by "-> range", the range in force at the line's
 * end, so each case compares a whole token list at once. The range state carries from one `Scan`
 * to the next unless `ResetRangeState` is called. The range tests rely on that carry to follow a
 * range over several lines, while the case tables reset before each line to stay independent.
 */
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

namespace quorvel {
namespace {

using testing::TRuleBuilder;

/// Assembler-like rules: a case-insensitive root whose delimiters leave out
/// the blank (added by preparation), "#", "+", "-", "." and ";", with a comment
/// and a hexadecimal range that close at the end of the line.
class ScannerTest : public ::testing::Test {
protected:
    ScannerTest() {
        TRuleRange& root = rules.Root();
        root.SetCaseSensitive(false);
        // '.', '-', '+', '#' and ';' are left out, so they join the characters around them:
        // "nop;wait" is one default token, because ';' only opens the comment where a token
        // starts.
        root.DelimiterChars = TCharSet::Of("\t!\"$%&'()*,/:<=>?@[\\]^_{|}~");
        // "x+", "-y" and "a,b" make the symbol walk go on through non-letters and through the
        // delimiter ',' once a symbol's text continues with them.
        rules.Group(root, "kw", {"ldi", "cp", "cpse", "x+", "-y", "a,b"});
        rules.Group(root, "op", {"nop"});
        rules.Group(root, "reg", {"r16", "r32"});
        // Both sub-ranges have an empty closing text and end with the line, so everything from ';'
        // or "0x" to the line's end takes their style, as the "0x1F ; x" case shows.
        for (const auto& [label, open] : {std::pair{"comment", ";"}, {"hex", "0x"}}) {
            TRuleRange& sub = rules.Sub(root, label, open, "");
            sub.SetCaseSensitive(false);
            sub.SetAnyTerm(true);
            sub.CloseOnEol = true;
        }
    }

    // Each test gets a fresh builder, so no range state or prepared rules carry over between
    // tests.
    TRuleBuilder rules;
};

TEST_F(ScannerTest, CutsLinesIntoStyledTokens) {
    const struct {
        const char* line;
        const char* tokens;
    } cases[] = {
        {"", "[]def -> Root"},
        {"ldi r16", "[ldi]kw [ ]def [r16]reg -> Root"},
        {"LDI R16", "[LDI]kw [ ]def [R16]reg -> Root"},
        {"ldi", "[ldi]kw -> Root"},
        {"ldi,", "[ldi]kw [,]def -> Root"},
        {"ldix r16", "[ldix]def [ ]def [r16]reg -> Root"},
        // The walk stops inside "cpse" and does not fall back to "cp".
        {"cps r16", "[cps]def [ ]def [r16]reg -> Root"},
        {"cp r16", "[cp]kw [ ]def [r16]reg -> Root"},
        {"12 ", "[12]num [ ]def -> Root"},
        {"12ab", "[12ab]def -> Root"},
        {"1.5", "[1.5]def -> Root"},
        {"12,3", "[12]num [,]def [3]num -> Root"},
        {"0x1F ; x", "[0x]hex [1F]hex [ ]hex [;]hex [ ]hex [x]hex -> Root"},
        {"07 ", "[0]def [7]num [ ]def -> Root"},
        {"0", "[0]def -> Root"},
        {"nop ;x ldi", "[nop]op [ ]def [;]comment [x]comment [ ]comment [ldi]comment -> Root"},
        {"nop;wait ldi", "[nop;wait]def [ ]def [ldi]kw -> Root"},
        {"  ", "[ ]def [ ]def -> Root"},
        {"a\tb", "[a]def [\t]def [b]def -> Root"},
        {";a\tb", "[;]comment [a\tb]comment -> Root"},
        {"x+ -y,x+q", "[x+]kw [ ]def [-y]kw [,]def [x+q]def -> Root"},
        // Characters that the walk passed stay in the failed token, also a
        // delimiter inside a symbol's text.
        {"a,c ", "[a,c]def [ ]def -> Root"},
        {"a,b ", "[a,b]kw [ ]def -> Root"},
    };
    // Reset so that each case starts in the root, whatever range the case before it ended in.
    for (const auto& c : cases) {
        rules.highlighter.ResetRangeState();
        EXPECT_EQ(rules.Scan(c.line), c.tokens) << "line: " << c.line;
    }
}

// A longer line scanned in between must leave nothing behind that changes the tokens of a line
// scanned again from the same state.
TEST_F(ScannerTest, SameLineAndStateGiveSameTokens) {
    rules.highlighter.ResetRangeState();
    const std::string first = rules.Scan("ldi r16, 0x10 ; load");
    rules.highlighter.ResetRangeState();
    rules.Scan("something longer than the line before, to change the buffers");
    rules.highlighter.ResetRangeState();
    EXPECT_EQ(rules.Scan("ldi r16, 0x10 ; load"), first);
}

// An empty line still yields one empty default token of kind 1 before the line end is reported,
// and `LineIndex` keeps the index passed to `StartLine`.
TEST_F(ScannerTest, EmptyLineGivesOneEmptyTokenThenLineEnd) {
    TRuleHighlighter& h = rules.highlighter;
    h.StartLine("", 7);
    EXPECT_FALSE(h.AtLineEnd());
    EXPECT_EQ(h.TokenStart(), 0);
    EXPECT_EQ(h.TokenText(), "");
    EXPECT_EQ(h.TokenStyle(), &rules.Root().Def());
    EXPECT_EQ(h.TokenKind(), 1);
    h.NextToken();
    EXPECT_TRUE(h.AtLineEnd());
    EXPECT_EQ(h.LineIndex(), 7);
}

// Once the ';' token is current, the state is the comment, the root's first sub-range. Its default
// style answers for indices 0 to 4, and out-of-range indices give null.
TEST_F(ScannerTest, EditorQueriesFollowTheCurrentRange) {
    TRuleHighlighter& h = rules.highlighter;
    h.ResetRangeState();
    h.StartLine("ldi ;x", 0);
    while (h.TokenText() != ";")
        h.NextToken();
    const TRuleRange& comment = *rules.Root().Range()[0];
    EXPECT_EQ(h.GetRangeState(), &comment);
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(h.DefaultStyle(index), &comment.Def());
    EXPECT_EQ(h.DefaultStyle(5), nullptr);
    EXPECT_EQ(h.DefaultStyle(-1), nullptr);
    EXPECT_TRUE(h.WordChars().Contains('_')); // no delimiter in the comment range
    // The comment closes at the line end, so the word characters are the root's again: its
    // delimiters, blank and tab are excluded, while '.', '-' and byte 255 count and control byte
    // 31 does not.
    h.ScanToLineEnd();
    EXPECT_EQ(h.GetRangeState(), &rules.Root());
    const TCharSet words = h.WordChars();
    EXPECT_TRUE(words.Contains('.'));
    EXPECT_TRUE(words.Contains('-'));
    EXPECT_FALSE(words.Contains('_'));
    EXPECT_FALSE(words.Contains(' '));
    EXPECT_FALSE(words.Contains('\t'));
    EXPECT_TRUE(words.Contains(static_cast<unsigned char>(255)));
    EXPECT_FALSE(words.Contains(static_cast<unsigned char>(31)));
}

// An editor whose lines all end in the reset state may ask before any line
// was scanned, so before the rules were prepared.
TEST_F(ScannerTest, WordCharsAreTheSameBeforeTheRulesArePrepared) {
    TRuleHighlighter& h = rules.highlighter;
    h.ResetRangeState();
    const TCharSet before = h.WordChars();
    EXPECT_FALSE(before.Contains(' '));
    // Preparing the rules must not change the answer given before it.
    h.PrepareRules();
    EXPECT_EQ(h.WordChars(), before);
}

// Sample lines split at CRLF, LF or CR, so "ldi r16\r\n\nnop\rjmp  " gives four lines.
// `SampleText` joins them with CRLF and ends the last one with CRLF too.
TEST_F(ScannerTest, SampleTextAndLanguage) {
    TRuleHighlighter& h = rules.highlighter;
    h.SetSampleText("ldi r16\r\n\nnop\rjmp  ");
    EXPECT_EQ(h.Info().Sample, (std::vector<std::string>{"ldi r16", "", "nop", "jmp  "}));
    EXPECT_EQ(h.SampleText(), "ldi r16\r\n\r\nnop\r\njmp  \r\n");
    EXPECT_EQ(h.LanguageName(), "RuleLanguage");
}

TEST(ScannerKeywords, TestKeywordFindsTheWholeWordInTheRangesLookup) {
    TRuleBuilder rules;
    TRuleRange& root = rules.Root();
    rules.Group(root, "kw", {"cp", "cpse", "rem"});
    // "rem" is a keyword and also opens a range; "0x" only opens one.
    TRuleRange& remark = rules.Sub(root, "remark", "rem", "");
    rules.Group(remark, "note", {"todo"});
    rules.Sub(root, "hex", "0x", "");
    TRuleHighlighter& h = rules.highlighter;
    const struct {
        TRangeState state;
        const char* word;
        bool keyword;
    } cases[] = {
        {&root, "cp", true},    {&root, "cpse", true},   {&root, "cps", false},
        {&root, "c", false},    {&root, "cpsex", false}, {&root, "rem", true},
        {&root, "0x", false},   {&root, "todo", false},  {&remark, "todo", true},
        {&remark, "cp", false},
    };
    for (const auto& c : cases) {
        h.SetRangeState(c.state);
        EXPECT_EQ(h.TestKeyword(c.word), c.keyword) << c.word;
    }
}

TEST_F(ScannerTest, TestKeywordAnswersForTheCurrentRangesGroups) {
    TRuleHighlighter& h = rules.highlighter;
    h.ResetRangeState();
    EXPECT_TRUE(h.TestKeyword("ldi"));
    EXPECT_TRUE(h.TestKeyword("LDI"));
    EXPECT_TRUE(h.TestKeyword("x+"));
    EXPECT_FALSE(h.TestKeyword("ld"));
    EXPECT_FALSE(h.TestKeyword(";")); // opens a range, is no keyword
    EXPECT_FALSE(h.TestKeyword(""));
}

// The quote range ends at the first delimiter, here the blank, and that blank is scanned in the
// root. With no delimiter, as in "'ab", the range still ends with the line.
TEST(ScannerRanges, CloseOnTermScansTheEndingDelimiterInTheParent) {
    TRuleBuilder rules;
    TRuleRange& quote = rules.Sub(rules.Root(), "quote", "'", "");
    quote.SetAnyTerm(true);
    quote.CloseOnTerm = true;
    quote.DelimiterChars = TCharSet::Of(",");
    EXPECT_EQ(rules.Scan("'a b,c"), "[']quote [a]quote [ ]def [b]def [,]def [c]def -> Root");
    EXPECT_EQ(rules.Scan("'ab"), "[']quote [ab]quote -> Root");
}

// The block closes only at "}", so the second line starts in it and "end" takes the block style.
// After "}" on the third line, the root's keyword style applies again.
TEST(ScannerRanges, ClosingTextCarriesRangeAcrossLines) {
    TRuleBuilder rules;
    TRuleRange& block = rules.Sub(rules.Root(), "block", "{", "}");
    block.SetAnyTerm(true);
    rules.Group(rules.Root(), "kw", {"end"});
    EXPECT_EQ(rules.Scan("a {b"), "[a]def [ ]def [{]block [b]block -> block");
    EXPECT_EQ(rules.Scan("end"), "[end]block -> block");
    EXPECT_EQ(rules.Scan("x } end"), "[x]block [ ]block [}]block [ ]def [end]kw -> Root");
}

// Only the innermost range closes at the line end: "<a (b" leaves the outer range open, and the
// next line closes that one.
TEST(ScannerRanges, NestedRangesCloseOneLevelAtLineEnd) {
    TRuleBuilder rules;
    TRuleRange& outer = rules.Sub(rules.Root(), "outer", "<", "");
    outer.SetAnyTerm(true);
    outer.CloseOnEol = true;
    TRuleRange& inner = rules.Sub(outer, "inner", "(", "");
    inner.SetAnyTerm(true);
    inner.CloseOnEol = true;
    EXPECT_EQ(rules.Scan("<a (b"), "[<]outer [a]outer [ ]outer [(]inner [b]inner -> outer");
    EXPECT_EQ(rules.Scan("c"), "[c]outer -> Root");
}

// `LinesEndInResetState` answers from the rule tree alone. The random lines check each yes against
// real scans, and each no must be borne out by at least one line ending elsewhere, so that the no
// is not vacuous.
TEST(ScannerRanges, LinesEndInTheRootExactlyWhenNoRangeOutlivesItsLine) {
    // Each tree is told with a line that, scanned from the root, ends in the
    // range shown; where the answer is yes, random lines over the tree's
    // opening and closing texts must all end in the root.
    struct Case {
        const char* what;
        bool closeOnEol;
        bool closeOnTerm;
        const char* close;
        bool nested;
        bool expected;
    };
    const Case cases[] = {
        {"closes at the line end", true, false, "", false, true},
        {"closes at a delimiter", false, true, "", false, true},
        {"closes at the line end or its text", true, false, ">", false, true},
        {"closes only at its text", false, false, ">", false, false},
        {"a sub-range inside one that closes", true, false, "", true, false},
    };
    for (const Case& c : cases) {
        TRuleBuilder rules;
        EXPECT_TRUE(rules.highlighter.LinesEndInResetState()) << "a root alone";
        TRuleRange& sub = rules.Sub(rules.Root(), "sub", "<", c.close);
        sub.SetAnyTerm(true);
        sub.CloseOnEol = c.closeOnEol;
        sub.CloseOnTerm = c.closeOnTerm;
        if (c.nested) {
            // In this case, "<(" ends in the sub-range: the inner range closes at the line end,
            // but its parent stays open.
            TRuleRange& inner = rules.Sub(sub, "inner", "(", "");
            inner.SetAnyTerm(true);
            inner.CloseOnEol = true;
        }
        EXPECT_EQ(rules.highlighter.LinesEndInResetState(), c.expected) << c.what;
        // The fixed seed gives the same 400 lines on every run.
        std::mt19937 random(7);
        const std::string pieces[] = {"<", ">", "(", " ", ",", "a", "1"};
        bool sawOtherEnd = false;
        for (int line = 0; line < 400; ++line) {
            std::string text;
            for (unsigned n = random() % 8; n > 0; --n)
                text += pieces[random() % std::size(pieces)];
            rules.highlighter.ResetRangeState();
            const std::string scanned = rules.Scan(text);
            const bool endsInRoot = scanned.ends_with("-> Root");
            if (c.expected) {
                ASSERT_TRUE(endsInRoot) << c.what << ": " << scanned;
            }
            sawOtherEnd = sawOtherEnd || !endsInRoot;
        }
        EXPECT_EQ(sawOtherEnd, !c.expected) << c.what << ": the false answers are needed";
    }
}

TEST(ScannerRanges, CaseMapOfTheLineStartHoldsForTheWholeLine) {
    // The line starts in the case-insensitive root, so it is upper-cased as a
    // whole, also inside the case-sensitive sub-range.
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    TRuleRange& exact = rules.Sub(rules.Root(), "exact", "[", "");
    exact.SetAnyTerm(true);
    exact.SetCaseSensitive(true);
    rules.Group(exact, "up", {"ABC"});
    rules.Group(exact, "low", {"abc"});
    EXPECT_EQ(rules.Scan("[abc"), "[[]exact [abc]up -> exact");
    // The second line starts in the case-sensitive exact range, since nothing closed it, so "abc"
    // now matches the lower-case group and "ABC" the upper-case one.
    EXPECT_EQ(rules.Scan("abc ABC"), "[abc]low [ ]exact [ABC]up -> exact");
}

} // namespace
} // namespace quorvel
