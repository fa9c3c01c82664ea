/*
 * Checks how preparing the rules turns ranges, keyword groups and delimiter sets into per-byte
 * lookup entries, and how the scanner then cuts tokens with them. Each test builds rules with the
 * rule builder. It then calls PrepareRules itself or lets Scan prepare on demand, and looks at
 * entry kinds, symbol trees or the scanned string "[text]style ... -> range". Order matters in
 * several tests: a group or sub-range added later wins over an earlier one with the same text, and
 * symbols are entered after sorting by unsigned bytes.
 */
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TRuleBuilder;

// Gives the symbol tree that the range keeps for byte c, or null when that byte's entry is not a
// symbol table; the dynamic_cast also gives null for a table of another type. The char is widened
// as unsigned, so bytes above 127 become 128..255 rather than negative codes.
const TSymbols* TreeOf(const TRuleRange& range, char c) {
    const auto code = static_cast<unsigned char>(c);
    if (range.EntryKind(code) != TEntryKind::ekSymbols)
        return nullptr;
    return dynamic_cast<const TSymbols*>(range.SymbolTable(code));
}

// After preparation, the root and the sub-range each hold NUL, LF, CR and blank on top of their
// own delimiters, and the sub-range's tab does not leak into the root. Preparation also makes the
// root its own parent and gives it no closing entry.
TEST(Preparation, AddsLineEndsAndBlankToEveryDelimiterSet) {
    TRuleBuilder rules;
    rules.Root().DelimiterChars = TCharSet::Of(",");
    TRuleRange& sub = rules.Sub(rules.Root(), "sub", "(", "");
    sub.DelimiterChars = TCharSet::Of("\t");
    rules.highlighter.PrepareRules();
    for (const TRuleRange* range : {&rules.Root(), &sub})
        for (const char c : {'\0', '\n', '\r', ' '})
            EXPECT_TRUE(range->DelimiterChars.Contains(c)) << range->Name << int(c);
    EXPECT_FALSE(rules.Root().DelimiterChars.Contains('\t'));
    EXPECT_TRUE(sub.DelimiterChars.Contains('\t'));
    EXPECT_EQ(rules.Root().Parent(), &rules.Root());
    EXPECT_EQ(sub.Parent(), &rules.Root());
    EXPECT_EQ(rules.Root().CloseEntry(), nullptr);
}

// The keyword is filed under its first character after the case map: under 'L' when case-blind,
// under 'l' when case-sensitive, and the other case gets no tree. The rest of the word, "DI" or
// "di", is walked from that tree's root, which reports the range's default symbol for the bare
// first character.
TEST(Preparation, EntersKeywordsUnderTheirMappedFirstCharacter) {
    for (const bool caseSensitive : {false, true}) {
        TRuleBuilder rules;
        rules.Root().SetCaseSensitive(caseSensitive);
        rules.Group(rules.Root(), "kw", {"ldi"});
        rules.highlighter.PrepareRules();
        const TSymbols* tree = TreeOf(rules.Root(), caseSensitive ? 'l' : 'L');
        ASSERT_NE(tree, nullptr) << caseSensitive;
        EXPECT_EQ(TreeOf(rules.Root(), caseSensitive ? 'L' : 'l'), nullptr);
        const TSymbolNode& node = tree->FindNode(caseSensitive ? "di" : "DI");
        ASSERT_NE(node.Symbol, nullptr);
        EXPECT_EQ(node.Symbol->Text, "ldi");
        EXPECT_EQ(node.EndRule, erNeedTerm);
        EXPECT_EQ(tree->Root().Symbol, rules.Root().DefaultSymbol());
    }
}

// The input holds all 256 byte values twice, plus "az{". Only a..z are raised: '{' directly
// follows 'z' and 0xE4 lies above ASCII, so both stay as they are. Turning case sensitivity back
// on brings back the identity map.
TEST(Preparation, CaseMapUpperCasesOnlyAsciiLetters) {
    std::string every;
    for (int round = 0; round < 2; ++round)
        for (int code = 0; code < 256; ++code)
            every += static_cast<char>(code);
    every += "az{";
    std::string expected = every;
    for (char& c : expected)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    TRuleRange range("", "");
    EXPECT_EQ(range.TextMap(every), every);
    range.SetCaseSensitive(false);
    EXPECT_EQ(range.TextMap(every), expected);
    EXPECT_EQ(range.CharMap('q'), 'Q');
    EXPECT_EQ(range.CharMap(0xE4), 0xE4);
    range.SetCaseSensitive(true);
    EXPECT_EQ(range.TextMap(every), every);
}

// A range whose case setting was never touched reports not case-sensitive, yet it matches exactly:
// "LDI" does not find "ldi".
TEST(Preparation, RangeWithoutCaseSettingMatchesExactly) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "kw", {"ldi"});
    EXPECT_FALSE(rules.Root().CaseSensitive());
    EXPECT_EQ(rules.Scan("ldi LDI"), "[ldi]kw [ ]def [LDI]def -> Root");
}

// Repeated words collapse to one symbol per text, and the group added later sets the style, so
// "add" takes "second" and two symbols remain.
TEST(Preparation, LastOccurrenceOfAWordDecidesItsStyle) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "first", {"mov", "add", "mov"});
    rules.Group(rules.Root(), "second", {"add"});
    EXPECT_EQ(rules.Scan("mov add"), "[mov]first [ ]def [add]second -> Root");
    EXPECT_EQ(rules.Root().Symbols().size(), 2U);
}

// The sort compares bytes as unsigned and puts a prefix before its extensions. So 'B' (0x42) comes
// before 'a', "a" before "ab", and 0xE4 comes last rather than first.
TEST(Preparation, SortsSymbolsByUnsignedBytesPrefixFirst) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "kw", {"b", "\xE4", "ab", "a", "B"});
    rules.highlighter.PrepareRules();
    std::vector<std::string> texts;
    for (const auto& symbol : rules.Root().Symbols())
        texts.push_back(symbol->Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "ab", "b", "\xE4"}));
}

// "rem" is both a keyword and the opening text of the remark range, so the token keeps the keyword
// style while the range still opens. The scan ends inside remark, so ResetRangeState is needed
// before the next line starts again at the root.
TEST(Preparation, KeywordThatOpensASubRangeKeepsItsStyle) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "kw", {"rem"});
    TRuleRange& remark = rules.Sub(rules.Root(), "remark", "rem", "");
    remark.SetAnyTerm(true); // the keyword's own end rule applies instead
    EXPECT_EQ(rules.Scan("rem x"), "[rem]kw [ ]remark [x]remark -> remark");
    rules.highlighter.ResetRangeState();
    EXPECT_EQ(rules.Scan("remx"), "[remx]def -> Root");
}

// Both sub-ranges open on "(". The opening token is styled "first", but the text after it lands in
// "second".
TEST(Preparation, LaterSubRangeWithTheSameOpeningTextTakesItOver) {
    TRuleBuilder rules;
    rules.Sub(rules.Root(), "first", "(", "").SetAnyTerm(true);
    rules.Sub(rules.Root(), "second", "(", "").SetAnyTerm(true);
    EXPECT_EQ(rules.Scan("(a"), "[(]first [a]second -> second");
}

// The walk keeps the longest path and never backs up to a shorter keyword. "abd" passes "ab", then
// fails at 'd', so the whole word is default. "brb" stops on an inner node that has no symbol.
// "ab." matches because '.' is a delimiter and ends the word.
TEST(Preparation, TreeWalkTakesTheLongestPathWithoutFallingBack) {
    TRuleBuilder rules;
    rules.Root().DelimiterChars = TCharSet::Of(".");
    rules.Group(rules.Root(), "kw", {"ab", "abc", "brbc", "brbs"});
    const struct {
        const char* line;
        const char* tokens;
    } cases[] = {
        {"abd", "[abd]def -> Root"},
        {"ab.", "[ab]kw [.]def -> Root"},
        {"abc", "[abc]kw -> Root"},
        {"abcd", "[abcd]def -> Root"},
        {"brb x", "[brb]def [ ]def [x]def -> Root"},
        {"brbs", "[brbs]kw -> Root"},
        {"a", "[a]def -> Root"}, // the root of a longer symbol's tree
        {"ax", "[ax]def -> Root"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.Scan(c.line), c.tokens) << c.line;
}

// With any-term on, the scan uses no delimiter to cut "0x" off: "0x1" opens hex at once, and in
// "07" the lone '0' falls back to default and '7' becomes a number. With it off, "0x" must be
// followed by a delimiter, so "07" and "0x1" stay whole default words and only "0x 1" opens the
// range.
TEST(Preparation, OpeningTextEndRuleDecidesWhatFollowsItsFirstCharacter) {
    const struct {
        bool anyTerm;
        const char* line;
        const char* tokens;
    } cases[] = {
        {true, "07 ", "[0]def [7]num [ ]def -> Root"},
        {true, "0x1", "[0x]hex [1]hex# -> hex"},
        {false, "07 ", "[07]def [ ]def -> Root"},
        {false, "0 ", "[0]def [ ]def -> Root"},
        {false, "0x1", "[0x1]def -> Root"},
        {false, "0x 1", "[0x]hex [ ]hex [1]hex# -> hex"},
    };
    for (const auto& c : cases) {
        TRuleBuilder rules;
        rules.Sub(rules.Root(), "hex", "0x", "").SetAnyTerm(c.anyTerm);
        EXPECT_EQ(rules.Scan(c.line), c.tokens) << c.anyTerm << " " << c.line;
    }
}

TEST(Preparation, OneCharacterSymbolAfterALongerOneIsNotEntered) {
    // Upper case sorts first: "Ab" makes the tree of A, and "a" finds the tree
    // taken, so its root keeps reporting the plain default.
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    rules.Group(rules.Root(), "long", {"Ab"});
    rules.Group(rules.Root(), "short", {"a"});
    EXPECT_EQ(rules.Scan("a ab"), "[a]def [ ]def [ab]long -> Root");
}

// TryMatch reads and moves the highlighter's own run position. StartLine loads "ldi r16", so the
// token is "ldi". Matching the blank returns the delimiter entry's symbol and adds one byte to the
// token. The table for 'R' fails to match and leaves the symbol null, yet the position still moves
// past 'r'.
TEST(Preparation, TryMatchWorksOnTheScannersOwnFields) {
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    rules.Group(rules.Root(), "kw", {"ldi"});
    TRuleHighlighter& h = rules.highlighter;
    h.StartLine("ldi r16", 0);
    ASSERT_EQ(h.TokenText(), "ldi");
    TRuleSymbol* symbol = nullptr;
    EXPECT_TRUE(rules.Root().SymbolTable(' ')->TryMatch(h, symbol));
    EXPECT_EQ(symbol, rules.Root().DelimiterEntry()->Symbol.get());
    EXPECT_EQ(h.TokenText(), "ldi "); // the run position moved on
    symbol = nullptr;
    EXPECT_FALSE(rules.Root().SymbolTable('R')->TryMatch(h, symbol));
    EXPECT_EQ(symbol, nullptr);
    EXPECT_EQ(h.TokenText(), "ldi r");
}

// A digit in the delimiter set gets the delimiter entry in place of the number entry for that byte
// only. So "5" alone is a delimiter, "15" is still a number, and "45x" becomes a default word.
TEST(Preparation, DigitListedAsDelimiterIsADelimiter) {
    TRuleBuilder rules;
    rules.Root().DelimiterChars = TCharSet::Of("5");
    rules.highlighter.PrepareRules();
    EXPECT_EQ(rules.Root().EntryKind('5'), TEntryKind::ekDelimiter);
    EXPECT_EQ(rules.Root().EntryKind('4'), TEntryKind::ekNumber);
    EXPECT_EQ(rules.Scan("5 15 45x"), "[5]def [ ]def [15]num [ ]def [45x]def -> Root");
}

// Preparing a second time, or unpreparing the root (which also unprepares its sub-range), must
// leave the tokens unchanged.
TEST(Preparation, PreparingAgainGivesTheSameTokens) {
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    rules.Group(rules.Root(), "kw", {"ldi", "r16"});
    rules.Sub(rules.Root(), "remark", ";", "").CloseOnEol = true;
    const std::string line = "ldi r16 ; note";
    const std::string first = rules.Scan(line);
    rules.highlighter.PrepareRules();
    EXPECT_EQ(rules.Scan(line), first);
    rules.Root().Unprepare();
    EXPECT_FALSE(rules.Root().Prepared());
    EXPECT_FALSE(rules.Root().Range()[0]->Prepared());
    EXPECT_EQ(rules.Scan(line), first); // the scanner prepares on demand
    EXPECT_TRUE(rules.Root().Prepared());
}

// ClearRules drops the groups, sub-ranges, styles and symbols, and marks the root unprepared. It
// keeps the root's name, case setting, close-on-end-of-line flag, delimiters and default colour.
TEST(Preparation, ClearingKeepsTheRootsOwnSettings) {
    TRuleBuilder rules;
    TRuleRange& root = rules.Root();
    root.SetCaseSensitive(true);
    root.CloseOnEol = true;
    root.DelimiterChars = TCharSet::Of("#");
    root.Def().SetForeground(42);
    rules.Group(root, "kw", {"x"});
    rules.Sub(root, "sub", "(", "");
    rules.highlighter.PrepareRules();
    rules.highlighter.ClearRules();
    EXPECT_FALSE(root.Prepared());
    EXPECT_TRUE(root.KW().empty());
    EXPECT_TRUE(root.Range().empty());
    EXPECT_TRUE(root.Styles().empty());
    EXPECT_TRUE(root.Symbols().empty());
    EXPECT_EQ(root.Name, "Root");
    EXPECT_TRUE(root.CaseSensitive());
    EXPECT_TRUE(root.CloseOnEol);
    EXPECT_TRUE(root.DelimiterChars.Contains('#'));
    EXPECT_EQ(root.Def().Foreground(), 42);
}

TEST(Preparation, NewRangeStartsUncolouredCaseBlindWithPunctuationAsDelimiters) {
    const TRuleRange range("open", "close");
    EXPECT_EQ(range.OpenSymbol().Text, "open");
    EXPECT_EQ(range.CloseSymbol().Text, "close");
    EXPECT_EQ(range.OpenSymbol().EndRule, erNotGiven);
    EXPECT_EQ(range.OpenSymbol().Attributes, nullptr);
    EXPECT_FALSE(range.AnyTerm());
    EXPECT_FALSE(range.CloseOnTerm || range.CloseOnEol || range.CaseSensitive());
    EXPECT_EQ(range.Def().Name(), "Default packages");
    EXPECT_EQ(range.Num().Name(), "Number");
    EXPECT_EQ(range.Def().Background(), clNone);
    EXPECT_EQ(range.Def().Foreground(), clNone);
    EXPECT_TRUE(range.Def().Style().Empty());
    // The default delimiter set is the printable ASCII punctuation except '_'.
    EXPECT_EQ(range.DelimiterChars, TCharSet::Of("!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~"));
    EXPECT_FALSE(range.Prepared());
    // A keyword group's text is split on both CR LF and a bare LF.
    const TKeywordGroup group("one\r\ntwo\nthree", nullptr);
    EXPECT_EQ(group.W, (std::vector<std::string>{"one", "two", "three"}));
}

// A keyword equal to its own range's closing text replaces the closing entry
// that the parent registered; the closing entry must follow it, never dangle.
// Run under AddressSanitizer this also catches a use of the destroyed symbol.
TEST(Preparation, KeywordEqualToOwnClosingTextClosesInItsOwnStyle) {
    TRuleBuilder rules;
    TRuleRange& block = rules.Sub(rules.Root(), "block", "(", ")");
    block.SetAnyTerm(true);
    rules.Group(block, "closer", {")"});
    // The second round prepares again over the first, and the close entry must once more be the
    // keyword's symbol.
    for (int round = 0; round < 2; ++round) {
        rules.highlighter.PrepareRules();
        ASSERT_NE(block.CloseEntry(), nullptr);
        EXPECT_EQ(block.CloseEntry(), block.FindSymbol(")"));
        EXPECT_EQ(block.Symbols().size(), 1U);
        rules.highlighter.ResetRangeState();
        EXPECT_EQ(rules.Scan("(a)b"), "[(]block [a]block [)]closer [b]def -> Root");
    }
    // Once ClearRules has removed the sub-range, "(" and ")" scan as plain default tokens.
    rules.highlighter.ClearRules();
    EXPECT_EQ(rules.Scan("(a)"), "[(]def [a]def [)]def -> Root");
}

} // namespace
} // namespace quorvel
