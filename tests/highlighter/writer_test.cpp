/*
 * Tests that TRuleHighlighter writes its rule tree as indented markup with LF line ends only, and
 * that SetSyntax reads that text back into the same rules. Written captures the writer's text as a
 * string. WithoutCredit cuts the credit line, whose wording may change, so the rest can be
 * compared whole. BuildSample fills a highlighter with nested ranges, keyword groups and values
 * that need entity encoding, and most tests start from it. Errors arrive as ERuleMarkupError, both
 * for values the writer refuses and for markup the reader cannot parse.
 */
#include "highlighter/markup_values.h"
#include "highlighter/rule_highlighter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvel {
namespace {

// Every test that inspects output goes through this helper, so each one sees the complete text as
// one string.
std::string Written(const TRuleHighlighter& highlighter) {
    std::ostringstream stream;
    highlighter.SaveRuleMarkup(stream);
    return stream.str();
}

/// The markup without its credit line, whose wording is free.
std::string WithoutCredit(const std::string& markup) {
    const std::size_t begin = markup.find(" <CopyRight>");
    const std::size_t end = markup.find('\n', begin);
    std::string rest = markup.substr(0, begin);
    rest.append(markup, end + 1);
    return rest;
}

// This is the exact text a default highlighter writes, minus the credit line. Inside a Range its
// children keep the Range's own indent. The delimiter set is written in ascending character order,
// with quote, ampersand, less-than and greater-than as entities.
const char* const kFreshMarkup = R"(<Highlighter>
 <ImportantInfo>
  ******* Please read carefully *************************
  * Rules are data: one broken tag stops the load.      *
  * Change this file with care and keep a copy of it.   *
  *******************************************************
 </ImportantInfo>
 <Info>
  <General>
   <Name></Name>
   <FileTypeName></FileTypeName>
   <Layout></Layout>
  </General>
  <Author>
   <Name></Name>
   <Email></Email>
   <Web></Web>
   <Copyright></Copyright>
   <Company></Company>
   <Remark></Remark>
  </Author>
  <Version>
   <Version>0</Version>
   <Revision>0</Revision>
   <Date>0</Date>
   <Type>Internal Test</Type>
  </Version>
  <History>
  </History>
  <Sample>
  </Sample>
 </Info>
 <Range Name="Root">
 <Def>
  <Back>536870911</Back>
  <Fore>536870911</Fore>
  <Style></Style>
 </Def>
 <Num>
  <Back>536870911</Back>
  <Fore>536870911</Fore>
  <Style></Style>
 </Num>
 <OpenSymbol></OpenSymbol>
 <CloseSymbol></CloseSymbol>
 <DelimiterChars>!&qt;#$%&amp;'()*+,-./:;&lt;=&gt;?@[\]^`{|}~</DelimiterChars>
 <AnyTerm>False</AnyTerm>
 <CloseOnTerm>False</CloseOnTerm>
 <CloseOnEol>False</CloseOnEol>
 <CaseSensitive>False</CaseSensitive>
 </Range>
</Highlighter>
)";

// After cutting the credit line the text must match the fixed layout exactly. The credit line must
// exist, no CR may appear anywhere, and the text must end with the 15 characters
// "</Highlighter>\n".
TEST(MarkupWriter, FreshHighlighterWritesTheFixedLayout) {
    const TRuleHighlighter highlighter;
    const std::string markup = Written(highlighter);
    EXPECT_EQ(WithoutCredit(markup), kFreshMarkup);
    const std::size_t credit = markup.find(" <CopyRight>");
    ASSERT_NE(credit, std::string::npos);
    EXPECT_EQ(markup.find('\r'), std::string::npos);
    EXPECT_EQ(markup.substr(markup.size() - 15), "</Highlighter>\n");
}

/// A rule tree with nesting, groups and values that need encoding.
void BuildSample(TRuleHighlighter& h) {
    TInfo& info = h.Info();
    // The angle brackets must come out as &lt; and &gt;.
    info.General.Name = "AVR <assembler>";
    // Double quotes are written as &qt;, not &quot;.
    info.Author.Name = "A \"quoted\" name";
    // The version is signed and is written as "-7".
    info.Version.Version = -7;
    info.Version.Revision = 2;
    // The date passes through markup::FormatDate, which writes a whole number without a decimal
    // point.
    info.Version.Date = 45000;
    info.Version.Type = TVersionType::vtRelease;
    info.History = {"first"};
    // The trailing blanks, the empty line and the tab must each survive as their own <S> element.
    info.Sample = {"ldi r16, 0xFF  ", "", "\tnop"};

    TRuleRange& root = h.RootRange();
    // The set is written in ascending unsigned byte order, so 0x01 and tab come first and 0xFF
    // comes last, with & encoded.
    root.DelimiterChars = TCharSet::Of("\t,&\x01\xFF");
    root.SetCaseSensitive(false);
    root.Def().SetForeground(-16);
    // With all four style bits set, the written style is "BIUS".
    root.Def().SetStyle(TFontStyles(0b1111));
    auto group = std::make_unique<TKeywordGroup>("", root.NewAttributes("unknown"));
    group->Name = "Arithmetic & Logic";
    group->Attri->SetForeground(32768);
    group->Attri->SetStyle(TFontStyles(0b0001));
    // A literal "&amp;" must be encoded again, as "&amp;amp;", so that reading it back yields the
    // literal and not "&".
    group->W = {"add", "a<b", "&amp;"};
    root.AddGroup(std::move(group));
    // A second group keeps its empty name and is written with Name="".
    root.AddGroup(std::make_unique<TKeywordGroup>("", root.NewAttributes("unknown")));

    // The close symbol is empty, so only the open symbol ";" is written.
    auto sub = std::make_unique<TRuleRange>(";", "");
    sub->Name = "";
    sub->SetAnyTerm(true);
    sub->CloseOnEol = true;
    auto inner = std::make_unique<TRuleRange>("(", ")");
    // A CR inside a range's Name attribute is written as-is and read back; the writer refuses CR
    // only in element values.
    inner->Name = "in\rner";
    inner->CloseOnTerm = true;
    inner->SetCaseSensitive(true);
    // inner sits two levels below root, and each level adds one space of indent.
    sub->AddRange(std::move(inner));
    root.AddRange(std::move(sub));
}

// The test matches fragments that start and end with a newline, so each one checks whole lines,
// including their indent.
TEST(MarkupWriter, WritesNestedRangesGroupsAndEncodedValues) {
    TRuleHighlighter h;
    BuildSample(h);
    const std::string markup = Written(h);
    for (const char* line : {
             "\n   <Name>AVR &lt;assembler&gt;</Name>\n",
             "\n   <Name>A &qt;quoted&qt; name</Name>\n",
             "\n   <Version>-7</Version>\n",
             "\n   <Date>45000</Date>\n",
             "\n   <Type>Release</Type>\n",
             "\n   <H>first</H>\n",
             "\n   <S>ldi r16, 0xFF  </S>\n   <S></S>\n   <S>\tnop</S>\n",
             "\n <Def>\n  <Back>536870911</Back>\n  <Fore>-16</Fore>\n  <Style>BIUS</Style>\n"
             " </Def>\n",
             "\n <DelimiterChars>\x01\t&amp;,\xFF</DelimiterChars>\n",
             "\n <KW Name=\"Arithmetic &amp; Logic\">\n  <Attri>\n   <Back>536870911</Back>\n"
             "   <Fore>32768</Fore>\n   <Style>B</Style>\n  </Attri>\n  <W>add</W>\n"
             "  <W>a&lt;b</W>\n  <W>&amp;amp;</W>\n </KW>\n <KW Name=\"\">\n  <Attri>\n",
             "\n  <Range Name=\"\">\n",
             "\n  <OpenSymbol>;</OpenSymbol>\n  <CloseSymbol></CloseSymbol>\n",
             "\n  <AnyTerm>True</AnyTerm>\n  <CloseOnTerm>False</CloseOnTerm>\n"
             "  <CloseOnEol>True</CloseOnEol>\n  <CaseSensitive>False</CaseSensitive>\n",
             "\n   <Range Name=\"in\rner\">\n",
             "\n   <CaseSensitive>True</CaseSensitive>\n   </Range>\n  </Range>\n </Range>\n",
         })
        EXPECT_NE(markup.find(line), std::string::npos) << line;
}

// Writing, reading with SetSyntax and writing again must give identical text. A third generation
// must also match the first, so a read followed by a write changes nothing.
TEST(MarkupWriter, ReadingBackRestoresTheRulesAndWritesTheSameText) {
    TRuleHighlighter original;
    BuildSample(original);
    const std::string first = Written(original);

    TRuleHighlighter copy;
    copy.SetSyntax(first);
    EXPECT_EQ(Written(copy), first);
    const TRuleRange& root = copy.RootRange();
    EXPECT_EQ(root.Def().Foreground(), -16);
    EXPECT_EQ(root.Def().Style().Bits(), 0b1111);
    EXPECT_EQ(root.KW()[0]->Name, "Arithmetic & Logic");
    EXPECT_EQ(root.KW()[0]->W, (std::vector<std::string>{"add", "a<b", "&amp;"}));
    EXPECT_EQ(root.Range()[0]->Range()[0]->Name, "in\rner");
    EXPECT_EQ(copy.Info().Sample, original.Info().Sample);
    // The four characters that preparation adds are not written.
    EXPECT_FALSE(root.DelimiterChars.Contains(' '));

    TRuleHighlighter third;
    third.SetSyntax(Written(copy));
    EXPECT_EQ(Written(third), first);
}

// A range that is given only an open symbol is written with AnyTerm False, and when read back its
// open symbol's EndRule is erNeedTerm.
TEST(MarkupWriter, EndRuleNotGivenComesBackAsNeedTerm) {
    TRuleHighlighter h;
    h.RootRange().AddRange(std::make_unique<TRuleRange>("x", ""));
    EXPECT_NE(Written(h).find("  <AnyTerm>False</AnyTerm>"), std::string::npos);
    TRuleHighlighter copy;
    copy.SetSyntax(h.Syntax());
    EXPECT_EQ(copy.RootRange().Range()[0]->OpenSymbol().EndRule, erNeedTerm);
}

// The reader cannot take a CR in a value back: the writer refuses such a rule
// set, names the element and leaves the stream untouched.
TEST(MarkupWriter, RefusesValuesThatCouldNotBeReadBack) {
    // Each case pairs a function that spoils one value of the sample with the element name
    // expected in the message. The trailing space makes the name match whole, so "element S " is
    // not satisfied by "element Sample".
    const struct {
        void (*spoil)(TRuleHighlighter&);
        const char* element;
    } cases[] = {
        {[](TRuleHighlighter& h) { h.Info().Sample = {"line\r\nbreak"}; }, "element S "},
        {[](TRuleHighlighter& h) { h.Info().Author.Remark = "a\rb"; }, "element Remark "},
        {[](TRuleHighlighter& h) { h.RootRange().CloseSymbol().Text.assign(1, '\r'); },
         "element CloseSymbol "},
        {[](TRuleHighlighter& h) { h.RootRange().KW()[0]->W.push_back("w\r"); }, "element W "},
        {[](TRuleHighlighter& h) { h.RootRange().KW()[0]->Name = std::string("a\0b", 3); },
         "element KW "},
    };
    // Each case starts from a fresh sample. The stream must stay empty, so the writer must find
    // the bad value before it emits anything. The message must also carry no CR or LF of its own.
    for (const auto& c : cases) {
        TRuleHighlighter h;
        BuildSample(h);
        c.spoil(h);
        std::ostringstream stream;
        try {
            h.SaveRuleMarkup(stream);
            ADD_FAILURE() << "no error for " << c.element;
        } catch (const ERuleMarkupError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.element), std::string::npos) << message;
            EXPECT_EQ(message.find('\r'), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_TRUE(stream.str().empty());
    }
}

// Whole values are written without a decimal point or exponent, even at 15 digits, and -0.0 is
// written as "0". Fractions are written as short decimals. FormatStyle maps bits 0 to 3 to B, I, U
// and S, so 0b1010 gives "IS".
TEST(MarkupWriter, FormatsDates) {
    EXPECT_EQ(markup::FormatDate(0), "0");
    EXPECT_EQ(markup::FormatDate(-0.0), "0");
    EXPECT_EQ(markup::FormatDate(45000), "45000");
    EXPECT_EQ(markup::FormatDate(-3), "-3");
    EXPECT_EQ(markup::FormatDate(123456789012345.0), "123456789012345");
    EXPECT_EQ(markup::FormatDate(1.5), "1.5");
    EXPECT_EQ(markup::FormatStyle(TFontStyles(0b1010)), "IS");
}

// Syntax() returns the writer's text. SetSyntax replaces every existing range: the "old" range is
// gone and only ";" is left. A parse failure is rethrown with the reader's own message.
TEST(StoredSyntax, RestoringReplacesTheRulesAndPassesReaderErrorsOn) {
    TRuleHighlighter source;
    BuildSample(source);
    const std::string syntax = source.Syntax();
    EXPECT_EQ(syntax, Written(source));

    TRuleHighlighter restored;
    restored.RootRange().AddRange(std::make_unique<TRuleRange>("old", ""));
    restored.SetSyntax(syntax);
    EXPECT_EQ(restored.RootRange().Range().size(), 1U);
    EXPECT_EQ(restored.RootRange().Range()[0]->OpenSymbol().Text, ";");
    EXPECT_EQ(restored.Syntax(), syntax);

    try {
        restored.SetSyntax("<Highlighter><Range></Highlighter>");
        ADD_FAILURE() << "no error";
    } catch (const ERuleMarkupError& error) {
        EXPECT_STREQ(error.what(), "Unexpected tag: /Highlighter line 0");
    }
}

} // namespace
} // namespace quorvel
