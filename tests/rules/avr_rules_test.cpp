// The AVR rule set as it ships: the text built into the program, what it loads
// into, and that the writer gives the same text back.

#include "editor/core/file_bytes.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Splits text at each '\n' into lines without their line ends. A final '\n' adds no empty last
// line, because the loop ends once start reaches the size. Example: "a\n\nb\n" gives {"a", "",
// "b"}, and empty text gives no lines.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On a last line without '\n', end is npos and end - start wraps to a huge count, which
        // substr cuts down to the rest of the text; the break below then ends the loop.
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool IsCreditLine(const std::string& line) {
    return line.starts_with(" <CopyRight>");
}

TEST(AvrRules, BuiltInTextIsTheRuleFile) {
    // The markup built into the program must equal the bytes of the rule file on disk, so the two
    // have to change together.
    EXPECT_EQ(AvrRuleMarkup(), ReadFileBytes(QUORVEL_AVR_MARKUP_FILE));
}

TEST(AvrRules, FileHasTheWritersLineCountAndLineEnds) {
    const std::string_view markup = AvrRuleMarkup();
    // 386 counts the lines as Lines() splits them. With the last character checked to be '\n' and
    // no '\r' anywhere, the file has exactly 386 LF line ends.
    EXPECT_EQ(Lines(markup).size(), 386U);
    EXPECT_EQ(markup.back(), '\n');
    EXPECT_EQ(markup.find('\r'), std::string_view::npos);
}

TEST(AvrRules, WritingTheLoadedRulesGivesTheFileBack) {
    // Loads the markup, writes it back through Syntax() and compares line by line. The size check
    // is an ASSERT so that index i is valid in both vectors.
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    const std::vector<std::string> stored = Lines(AvrRuleMarkup());
    const std::vector<std::string> written = Lines(highlighter.Syntax());
    ASSERT_EQ(written.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // A line is skipped only when both sides hold a credit line at the same index; a credit
        // line facing any other line still fails.
        if (IsCreditLine(stored[i]) && IsCreditLine(written[i]))
            continue;
        // i + 1 turns the index into the file's 1-based line number.
        EXPECT_EQ(written[i], stored[i]) << "line " << i + 1;
    }
}

TEST(AvrRules, HeaderAndSample) {
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    const TInfo& info = highlighter.Info();
    EXPECT_EQ(info.General.Name, "AVR assembler");
    EXPECT_EQ(info.General.FileTypeName, "ASM");
    EXPECT_EQ(info.General.Layout, "Standard");
    EXPECT_EQ(info.Author.Company, "N/A");
    EXPECT_EQ(info.Version.Version, 1);
    EXPECT_EQ(info.Version.Revision, 0);
    EXPECT_EQ(info.Version.Date, 0.0);
    EXPECT_EQ(info.Version.Type, TVersionType::vtBeta);
    EXPECT_TRUE(info.History.empty());
    EXPECT_EQ(info.Sample.size(), 55U);
}

TEST(AvrRules, RangeTree) {
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    const TRuleRange& root = highlighter.RootRange();
    EXPECT_EQ(root.Name, "Root");

    struct Expected {
        const char* name;
        const char* open;
        TColor def;
        TColor num;
        bool closeOnEol;
    };
    // One entry per sub-range of the root, in load order. The colours are 0x00BBGGRR values, the
    // same as the navy and steel-blue constants of the example test.
    const Expected expected[] = {
        {"Remarks ;", ";", 8388608, 8388608, true},
        {"hex", "0x", 12615680, 12615680, true},
        {"bin", "0b", 12615680, 12615680, true},
    };
    // This is an ASSERT so that the loop over three indexes below never reads past the range list.
    ASSERT_EQ(root.Range().size(), 3U);
    EXPECT_EQ(root.Def().Foreground(), 0);
    EXPECT_EQ(root.Num().Foreground(), 128);
    // The root's delimiters include tab and '_' but not '#', '+', '-', '.', ';' or '`'. Words such
    // as "x+", ".equ" and "#cp" therefore stay one token, and ";" starts a token only after a
    // delimiter.
    EXPECT_EQ(root.DelimiterChars, TCharSet::Of("\t!\"$%&'()*,/:<=>?@[\\]^_{|}~"));
    for (std::size_t i = 0; i < 3; ++i) {
        const TRuleRange& range = *root.Range()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(range.Name, expected[i].name);
        EXPECT_EQ(range.OpenSymbol().Text, expected[i].open);
        // The sub-ranges have no close symbol and CloseOnEol is set, so each one ends at its line
        // end and never at a symbol.
        EXPECT_EQ(range.CloseSymbol().Text, "");
        EXPECT_TRUE(range.AnyTerm());
        EXPECT_FALSE(range.CloseOnTerm);
        EXPECT_EQ(range.CloseOnEol, expected[i].closeOnEol);
        EXPECT_FALSE(range.CaseSensitive());
        EXPECT_EQ(range.Def().Foreground(), expected[i].def);
        EXPECT_EQ(range.Num().Foreground(), expected[i].num);
        // Inside a sub-range the set flips: '#', '+', '-', '.', ';' and '`' split words, while tab
        // and '_' do not.
        EXPECT_EQ(range.DelimiterChars, TCharSet::Of("!\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~"));
        EXPECT_TRUE(range.Range().empty());
        EXPECT_TRUE(range.KW().empty());
    }
    // Every token is drawn on white, and so is the space behind the lines.
    std::vector<const TRuleRange*> all{&root};
    for (const auto& sub : root.Range())
        all.push_back(sub.get());
    for (const TRuleRange* range : all) {
        EXPECT_EQ(range->Def().Background(), 16777215);
        EXPECT_EQ(range->Num().Background(), 16777215);
        EXPECT_TRUE(range->Def().Style().Empty());
        EXPECT_TRUE(range->Num().Style().Empty());
    }
}

TEST(AvrRules, KeywordGroups) {
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    struct Expected {
        const char* name;
        TColor fore;
        bool bold;
        std::size_t words;
        const char* first;
        const char* last;
    };
    // One entry per keyword group in stored order: name, colour, bold flag, word count, and the
    // first and last word.
    const Expected expected[] = {
        {"Arithmetic & Logic", 32768, true, 31, "adc", "tst"},
        {"Branches", 16711680, false, 35, "brbc", "sbrs"},
        {"Data Transfer", 16711808, false, 28, "elpm", "z+q"},
        {"Bit & Bit-Test", 33023, false, 31, "asr", "wdr"},
        {"Directives", 8388736, false, 18, ".byte", ".set"},
        {"register", 8421440, false, 36, "ddra", "r32"},
    };
    const auto& groups = highlighter.RootRange().KW();
    // This is an ASSERT so that expected[i] exists for every group the loop visits.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TKeywordGroup& group = *groups[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(group.Name, expected[i].name);
        EXPECT_EQ(group.Attri->Foreground(), expected[i].fore);
        EXPECT_EQ(group.Attri->Background(), 16777215);
        EXPECT_EQ(group.Attri->Style().Has(TFontStyle::fsBold), expected[i].bold);
        // This is an ASSERT so that front() and back() below never run on an empty word list.
        ASSERT_EQ(group.W.size(), expected[i].words);
        EXPECT_EQ(group.W.front(), expected[i].first);
        EXPECT_EQ(group.W.back(), expected[i].last);
    }
}

} // namespace
} // namespace quorvel
