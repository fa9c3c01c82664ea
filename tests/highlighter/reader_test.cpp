/*
 * Tests the markup reader behind SetSyntax and the markup:: value parsers it relies on.
 * LoadMessage turns each load into the text of the thrown ERuleMarkupError, or "loaded", so every
 * case compares as a string. The cases cover fault messages and their line counts, the nesting
 * bound, NUL as the end of the text, and how ranges, groups, styles and info get filled. They also
 * check that a failed load keeps what it read before the fault, and pin down exactly how integers,
 * flags, styles and version types are parsed.
 */
#include "highlighter/markup_values.h"
#include "highlighter/rule_highlighter.h"

#include <gtest/gtest.h>

#include <climits>

namespace quorvel {
namespace {

/// The reader's message for `markup`, or "loaded".
std::string LoadMessage(TRuleHighlighter& highlighter, const std::string& markup) {
    // Only ERuleMarkupError is caught, so any other exception fails the test instead of passing as
    // a message.
    try {
        highlighter.SetSyntax(markup);
    } catch (const ERuleMarkupError& error) {
        return error.what();
    }
    return "loaded";
}

// Makes a fresh highlighter for each call, so nothing read by an earlier load carries over.
std::string LoadMessage(const std::string& markup) {
    TRuleHighlighter highlighter;
    return LoadMessage(highlighter, markup);
}

TEST(MarkupReader, ReportsEveryFaultWithItsMessage) {
    const std::string header = "Highlighter header tag (\"<Highlighter>\") was not found.";
    const struct {
        std::string markup;
        std::string message;
    } cases[] = {
        {"", header},
        {"no tags at all", header},
        {"<Info></Info>", header},
        {"</Highlighter>", header},
        {"<?xml version=\"1.0\"?>\n<Highlighter>", "Tag \"?xml\" is unknown (line 0)"},
        {"<Highlighter>\r\n<Info>\r\n<Bogus>", "Tag \"Bogus\" is unknown (line 2)"},
        {"<Highlighter><Range><Def><Back>1</Bogus>", "Tag \"Bogus\" is unknown (line 0)"},
        // A tab or LF does not end a tag's name; at the top level an unknown
        // name is passed over, inside a block it fails.
        {"<Highlighter><Range><KW\tName=\"x\">", "Tag \"KW\tName=\"x\"\" is unknown (line 0)"},
        {"<Highlighter>\r\n<Range\rName=\"x\">", "Unexpected end of line. Line 1"},
        {"<Highlighter><Range Name=\"x\"\r>", "Unexpected end of line. Line 0"},
        {"<Highlighter><Range", "Unexpected end of line. Line 0"},
        {"<Highlighter><Range\nName=\"x\"></Range></Highlighter>",
         "Closing tag: /Highlighter was not found. Line 0"},
        {"<Highlighter><Info><General><Name>a\r\nb</Name>", "Unexpected end of line. Line 0"},
        {"<Highlighter><Info><General><Name>abc", "Unexpected end of line. Line 0"},
        {"<Highlighter><Range><Def><Back>1</Fore>", "Close tag: /Back is not found. Line 0"},
        {"<Highlighter><Range><Def><Back>1<Back>", "Close tag: /Back is not found. Line 0"},
        {"<Highlighter><Copyright>x</Highlighter>", "Close tag: /Copyright is not found. Line 0"},
        {"<Highlighter><Range><Def><Range>", "Unexpected tag: Range line 0"},
        {"<Highlighter><Range><Name>x</Name>", "Unexpected tag: Name line 0"},
        {"<Highlighter>\r\n\r\n<Range>\r\n</kw>", "Unexpected tag: /KW line 3"},
        {"<Highlighter><Range></Range>", "Closing tag: /Highlighter was not found. Line 0"},
        {"<Highlighter>\r\n<Name>x</Name></Highlighter>",
         "Closing tag: /Highlighter was not found. Line 1"},
        {"<Highlighter><Range Name=\"abc", "Closing tag: /Highlighter was not found. Line 0"},
        {"<Highlighter>\r\n<Range>\r\n<KW>", "Unexpected end of text: closing tag /KW was not "
                                             "found. Line 2"},
        {"<Highlighter><Info><Sample>", "Unexpected end of text: closing tag /Sample was not "
                                        "found. Line 0"},
        // A CR inside a quoted value is part of it and not counted.
        {"<Highlighter><Range Name=\"a\rb\">\r\n</KW>", "Unexpected tag: /KW line 1"},
        {"<Highlighter></Highlighter><Bogus", "loaded"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadMessage(c.markup), c.message) << c.markup;
}

// A thousand open Range tags stay within the bound; that load fails only because the tags are
// never closed. Closed again, they load, and StartLine prepares the whole chain; the syntax text
// then holds an unnamed range tag. The 1001st level is refused with the nesting message.
TEST(MarkupReader, RefusesRangesNestedBeyondTheBound) {
    std::string markup = "<Highlighter>";
    for (int level = 0; level < 1000; ++level)
        markup += "<Range>";
    EXPECT_EQ(LoadMessage(markup),
              "Unexpected end of text: closing tag /Range was not found. Line 0");
    std::string closed = markup;
    for (int level = 0; level < 1000; ++level)
        closed += "</Range>";
    TRuleHighlighter deepest;
    ASSERT_EQ(LoadMessage(deepest, closed + "</Highlighter>"), "loaded");
    deepest.StartLine("x", 0); // prepares the whole tree
    EXPECT_NE(deepest.Syntax().find("<Range Name=\"\">"), std::string::npos);

    markup += "<Range>";
    EXPECT_EQ(LoadMessage(markup), "Ranges nest deeper than 1000 levels. Line 0");
}

// Each string gets its length by hand so that the NUL belongs to it. "<Highlighter></Highlighter>"
// is 27 bytes, the NUL makes 28, and "<Bogus>" brings it to 35. Reading stops at the NUL, so the
// bad tag after it is ignored and, in the second string, the closing tag is never seen.
TEST(MarkupReader, NulEndsTheText) {
    const std::string markup("<Highlighter></Highlighter>\0<Bogus>", 35);
    EXPECT_EQ(LoadMessage(markup), "loaded");
    const std::string cut("<Highlighter>\0</Highlighter>", 28);
    EXPECT_EQ(LoadMessage(cut), "Closing tag: /Highlighter was not found. Line 0");
}

// Tag names match regardless of case ("range", "RANGE", "HIGHLIGHTER"). The ImportantInfo block
// and the tag inside it are passed over. Entities are decoded only once, so "a&amp;lt;b" keeps
// "&lt;". "$FF" reads as 255, and Style "BU" sets bits 0 and 2, giving 0b0101.
TEST(MarkupReader, ReadsRangesGroupsAndStyles) {
    TRuleHighlighter h;
    const std::string markup = R"(<Highlighter>
 <ImportantInfo>
  * any <banner> text *
 </ImportantInfo>
 <range Name="Top">
 <Def><Back>$FF</Back><Fore>255</Fore><Style>BU</Style></Def>
 <Num><Fore>-5</Fore></Num>
 <DelimiterChars>,;&lt;</DelimiterChars>
 <CaseSensitive>TRUE</CaseSensitive>
 <CloseOnEol>true</CloseOnEol>
 <KW Name="Arithmetic &amp; Logic">
  <Attri><Fore>32768</Fore><Style>B</Style></Attri>
  <W>add</W>
  <W>a&amp;lt;b</W>
 </KW>
 <KW><W>x</W></KW>
 <Range Name="sub">
 <OpenSymbol>0x</OpenSymbol>
 <CloseSymbol>&qt;</CloseSymbol>
 <AnyTerm>True</AnyTerm>
 <CloseOnTerm>yes</CloseOnTerm>
 </Range>
 <Range Name=">">
 <AnyTerm>False</AnyTerm>
 </Range>
 <Range></Range>
 </RANGE>
 <CopyRight>(c) whoever</CopyRight>
</HIGHLIGHTER>
trailing text is not read <)";
    ASSERT_EQ(LoadMessage(h, markup), "loaded");
    const TRuleRange& root = h.RootRange();
    EXPECT_EQ(root.Name, "Top");
    EXPECT_EQ(root.Def().Background(), 255);
    EXPECT_EQ(root.Def().Foreground(), 255);
    EXPECT_EQ(root.Def().Style().Bits(), 0b0101);
    EXPECT_EQ(root.Num().Foreground(), -5);
    EXPECT_EQ(root.Num().Background(), clNone);
    EXPECT_EQ(root.DelimiterChars, TCharSet::Of(",;<"));
    EXPECT_TRUE(root.CaseSensitive());
    EXPECT_TRUE(root.CloseOnEol);
    EXPECT_FALSE(root.CloseOnTerm);
    EXPECT_EQ(root.OpenSymbol().EndRule, erNotGiven);

    // Styles() holds two entries, and the first is the named group's Attri block. That style is
    // called "unknown" and keeps clNone as its background.
    ASSERT_EQ(root.KW().size(), 2U);
    const TKeywordGroup& arithmetic = *root.KW()[0];
    EXPECT_EQ(arithmetic.Name, "Arithmetic & Logic");
    EXPECT_EQ(arithmetic.W, (std::vector<std::string>{"add", "a&lt;b"}));
    EXPECT_EQ(arithmetic.Attri->Name(), "unknown");
    EXPECT_EQ(arithmetic.Attri->Foreground(), 32768);
    EXPECT_EQ(arithmetic.Attri->Background(), clNone);
    EXPECT_EQ(root.KW()[1]->Name, "");
    ASSERT_EQ(root.Styles().size(), 2U);
    EXPECT_EQ(root.Styles()[0].get(), arithmetic.Attri);

    // In the sub-ranges, AnyTerm "True" makes the opening end rule erAnyTerm and "False" makes it
    // erNeedTerm; the root, which has no AnyTerm, stays erNotGiven. CloseOnTerm "yes" does not
    // count as true. A sub-range gets the default delimiters, not its parent's, and loading
    // prepares nothing.
    ASSERT_EQ(root.Range().size(), 3U);
    const TRuleRange& sub = *root.Range()[0];
    EXPECT_EQ(sub.Name, "sub");
    EXPECT_EQ(sub.OpenSymbol().Text, "0x");
    EXPECT_EQ(sub.CloseSymbol().Text, "\"");
    EXPECT_EQ(sub.OpenSymbol().EndRule, erAnyTerm);
    EXPECT_FALSE(sub.CloseOnTerm);
    EXPECT_FALSE(sub.CaseSensitive());
    EXPECT_EQ(sub.DelimiterChars, TRuleRange::DefaultDelimiters());
    EXPECT_EQ(root.Range()[1]->Name, ">");
    EXPECT_EQ(root.Range()[1]->OpenSymbol().EndRule, erNeedTerm);
    EXPECT_EQ(root.Range()[2]->Name, "");
    EXPECT_FALSE(root.Prepared());
}

// Version numbers go through integer parsing, so "$10" becomes 16. Sample lines keep trailing
// blanks, empty entries and embedded LFs as written. On the second load, History is appended to
// while Sample is replaced; info is a reference, so it shows the new state.
TEST(MarkupReader, FillsInfoAndKeepsHistoryAcrossLoads) {
    TRuleHighlighter h;
    const std::string markup = "<Highlighter><Info>"
                               "<General><Name>AVR</Name><FileTypeName>ASM</FileTypeName>"
                               "<Layout>Standard</Layout></General>"
                               "<Author><Name>N</Name><Email>E</Email><Web>W</Web>"
                               "<Copyright>C</Copyright><Company>N/A</Company>"
                               "<Remark>R</Remark></Author>"
                               "<Version><Version>3</Version><Revision>$10</Revision>"
                               "<Date>45000</Date><Type>Beta</Type></Version>"
                               "<History><H>one</H></History>"
                               "<Sample><S>jmp  </S><S></S><S>a\nb</S></Sample>"
                               "</Info></Highlighter>";
    ASSERT_EQ(LoadMessage(h, markup), "loaded");
    const TInfo& info = h.Info();
    EXPECT_EQ(info.General.Name, "AVR");
    EXPECT_EQ(info.General.FileTypeName, "ASM");
    EXPECT_EQ(info.General.Layout, "Standard");
    EXPECT_EQ(info.Author.Name, "N");
    EXPECT_EQ(info.Author.Email, "E");
    EXPECT_EQ(info.Author.Web, "W");
    EXPECT_EQ(info.Author.Copyright, "C");
    EXPECT_EQ(info.Author.Company, "N/A");
    EXPECT_EQ(info.Author.Remark, "R");
    EXPECT_EQ(info.Version.Version, 3);
    EXPECT_EQ(info.Version.Revision, 16);
    EXPECT_EQ(info.Version.Date, 45000.0);
    EXPECT_EQ(info.Version.Type, TVersionType::vtBeta);
    EXPECT_EQ(info.Sample, (std::vector<std::string>{"jmp  ", "", "a\nb"}));
    ASSERT_EQ(LoadMessage(h, markup), "loaded");
    EXPECT_EQ(info.History, (std::vector<std::string>{"one", "one"}));
    EXPECT_EQ(info.Sample.size(), 3U);
}

// The second top-level Range fills the same root and clears nothing read under "a". Its name
// becomes "b", the keyword group from "a" stays, and the sub-range read under "b" is added.
TEST(MarkupReader, SecondTopLevelRangeFillsTheRootToo) {
    TRuleHighlighter h;
    ASSERT_EQ(LoadMessage(h, "<Highlighter><Range Name=\"a\"><KW Name=\"k\"></KW></Range>"
                             "<Range Name=\"b\"><Range></Range></Range></Highlighter>"),
              "loaded");
    EXPECT_EQ(h.RootRange().Name, "b");
    EXPECT_EQ(h.RootRange().KW().size(), 1U);
    EXPECT_EQ(h.RootRange().Range().size(), 1U);
}

// Counts change notices, so a test can tell whether a load sent one.
class CountingObserver : public THighlighterObserver {
public:
    void HighlighterChanged() override { ++count; }
    int count = 0;
};

// The first, good load sends exactly one notice. The failing load throws away the sub-range built
// before, keeps the group "g" it read before the fault, and sends no notice.
TEST(MarkupReader, FailureKeepsWhatWasReadAndSendsNoNotice) {
    TRuleHighlighter h;
    CountingObserver observer;
    h.AddObserver(&observer);
    ASSERT_EQ(LoadMessage(h, "<Highlighter><Range><Range Name=\"s\"></Range></Range>"
                             "</Highlighter>"),
              "loaded");
    EXPECT_EQ(observer.count, 1);
    // Scanning into the sub-range makes it the current range; the next load
    // destroys it, so the current range falls back to the root.
    h.RootRange().Range()[0]->OpenSymbol().Text = "(";
    h.StartLine("(", 0);
    EXPECT_EQ(&h.CurrentRange(), h.RootRange().Range()[0].get());
    EXPECT_NE(LoadMessage(h, "<Highlighter><Range><KW Name=\"g\"><Bogus>"), "loaded");
    EXPECT_EQ(observer.count, 1);
    EXPECT_EQ(&h.CurrentRange(), &h.RootRange());
    EXPECT_TRUE(h.RootRange().Range().empty());
    ASSERT_EQ(h.RootRange().KW().size(), 1U);
    EXPECT_EQ(h.RootRange().KW()[0]->Name, "g");
    h.RemoveObserver(&observer);
}

// Only &lt; &gt; &qt; &amp; are decoded, in lower case and with the semicolon. A decoded result is
// not scanned again, so "&amp;lt;" gives "&lt;". In "&&lt;" the first '&' starts no entity and the
// second does.
TEST(MarkupValues, DecodesTheFourEntitiesInOnePass) {
    using markup::DecodeEntities;
    EXPECT_EQ(DecodeEntities("&lt;&gt;&qt;&amp;"), "<>\"&");
    EXPECT_EQ(DecodeEntities("&amp;lt;"), "&lt;");
    EXPECT_EQ(DecodeEntities("&quot;"), "&quot;");
    EXPECT_EQ(DecodeEntities("a & b &x &LT; &amp"), "a & b &x &LT; &amp");
    EXPECT_EQ(DecodeEntities("&&lt;"), "&<");
}

// A decimal value may have one sign and leading blanks, but no tab and no trailing text; "010"
// reads as ten. A hex value needs a "$", "x", "X" or "0x" prefix and may not have a sign. Hex
// takes 32 bits into the signed range, so "$FFFFFFFF" is -1 and "$80000000" is INT_MIN. Leading
// zeros do not count toward the 32 bits, but a ninth significant digit ("$100000000") is too many.
// Anything out of range or unparsable gives 0.
TEST(MarkupValues, ParsesIntegers) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"255", 255},
        {" 255", 255},
        {"255 ", 0},
        {"\t5", 0},
        {"+5", 5},
        {"-5", -5},
        {"010", 10},
        {"1F", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"$000000001", 1},
        {"$100000000", 0},
        {"-$1", 0},
        {"+$1", 0},
        {"-0x1", 0},
        {"$", 0},
        {"0x", 0},
        {"-", 0},
        {"1.5", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999", 0},
        {"$1G", 0},
        {"536870911", 536870911},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markup::ParseInteger(c.text), c.value) << "'" << c.text << "'";
}

// Flags: only "true", "TRUE" and "True" of the cases shown read as true; a leading blank, "yes" or
// empty text do not. Styles take upper-case B, I, U and S and skip other letters: "SUB" sets bits
// 3, 2 and 0, and "xIx" sets bit 1. Version types: an unmatched name, lower-case "beta" included,
// gives vtInternalTest.
TEST(MarkupValues, ParsesFlagsStylesAndVersionTypes) {
    EXPECT_TRUE(markup::ParseFlag("true"));
    EXPECT_TRUE(markup::ParseFlag("TRUE"));
    EXPECT_TRUE(markup::ParseFlag("True"));
    EXPECT_FALSE(markup::ParseFlag(" True"));
    EXPECT_FALSE(markup::ParseFlag("yes"));
    EXPECT_FALSE(markup::ParseFlag(""));

    EXPECT_TRUE(markup::ParseStyle("bi").Empty());
    EXPECT_EQ(markup::ParseStyle("SUB").Bits(), 0b1101);
    EXPECT_EQ(markup::ParseStyle("xIx").Bits(), 0b0010);
    EXPECT_TRUE(markup::ParseStyle("").Empty());

    EXPECT_EQ(markup::ParseVersionType("Beta"), TVersionType::vtBeta);
    EXPECT_EQ(markup::ParseVersionType("Release"), TVersionType::vtRelease);
    EXPECT_EQ(markup::ParseVersionType("beta"), TVersionType::vtInternalTest);
    EXPECT_EQ(markup::ParseVersionType("Internal Test"), TVersionType::vtInternalTest);
}

// "1.5" reads as a Date of 0, the same result ParseInteger gives for that text.
TEST(MarkupValues, DateWithAFractionReadsAsZero) {
    TRuleHighlighter h;
    ASSERT_EQ(LoadMessage(h, "<Highlighter><Info><Version><Date>1.5</Date></Version></Info>"
                             "</Highlighter>"),
              "loaded");
    EXPECT_EQ(h.Info().Version.Date, 0.0);
}

} // namespace
} // namespace quorvel
