// The line scan cuts plain words and delimiters with bit masks over 64 bytes
// at a time and leaves every other token to the lookup entries. Both must
// give exactly the tokens of scanning one token at a time through the
// entries, for any rules and any text: across window edges, in words longer
// than a window, and where a token changes the range mid-window.

#include "highlighter/byte_class_masks.h"
#include "tests/support/entry_scan.h"
#include "tests/support/random_rules.h"
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TRandomRules;
using testing::TRuleBuilder;

TEST(ByteClassMasks, VectorAndPortablePathsAgreeWithTheSets) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        TCharSet first;
        TCharSet second;
        for (unsigned code = 0; code < 256; ++code) {
            if (random() % 3 == 0)
                first.Include(static_cast<unsigned char>(code));
            if (random() % 5 == 0)
                second.Include(static_cast<unsigned char>(code));
        }
        const TByteClassMasks masks(first, second);
        // Every code at every position, then random text.
        std::vector<unsigned char> text(256 + 64);
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<unsigned char>(round % 2 == 0 ? i : random());
        for (std::size_t at = 0; at + 64 <= text.size(); ++at) {
            std::uint64_t expectedFirst = 0;
            std::uint64_t expectedSecond = 0;
            for (unsigned i = 0; i < 64; ++i) {
                expectedFirst |= std::uint64_t{first.Contains(text[at + i])} << i;
                expectedSecond |= std::uint64_t{second.Contains(text[at + i])} << i;
            }
            const auto portable = masks.ClassifyPortable(text.data() + at);
            const auto fastest = masks.Classify(text.data() + at);
            ASSERT_EQ(portable.First, expectedFirst) << "round " << round << " at " << at;
            ASSERT_EQ(portable.Second, expectedSecond) << "round " << round << " at " << at;
            ASSERT_EQ(fastest.First, expectedFirst) << "round " << round << " at " << at;
            ASSERT_EQ(fastest.Second, expectedSecond) << "round " << round << " at " << at;
        }
    }
}

TEST(ByteClassMasks, StartingALineMapsUpToTheNulAndClassifiesTheMappedBytes) {
    std::mt19937 random(11);
    TCharSet delimiters = TCharSet::Of(std::string_view(" ,\0", 3));
    delimiters.Include('K'); // only an upper-cased "k" is a delimiter
    const TByteClassMasks masks(delimiters, TCharSet::Range('0', '9'));
    for (std::size_t size = 0; size < 140; ++size) {
        for (const bool upperCase : {false, true}) {
            // Whatever lies behind the line must not count.
            std::vector<unsigned char> text(size + 65);
            for (unsigned char& c : text)
                c = static_cast<unsigned char>(random() % 4 == 0 ? "ak, 7"[random() % 5]
                                                                 : random());
            std::vector<unsigned char> fastest(size + 65, 0xEE);
            std::vector<unsigned char> portable(size + 65, 0xEE);
            const auto got = masks.MapAndClassify(text.data(), size, upperCase, fastest.data());
            const auto expected =
                masks.MapAndClassifyPortable(text.data(), size, upperCase, portable.data());
            for (std::size_t i = 0; i < size; ++i) {
                const unsigned char mapped = upperCase ? AsciiUpper(text[i]) : text[i];
                ASSERT_EQ(fastest[i], mapped) << "size " << size << " at " << i;
                ASSERT_EQ(portable[i], mapped) << "size " << size << " at " << i;
            }
            ASSERT_EQ(fastest[size], 0) << "size " << size;
            ASSERT_EQ(portable[size], 0) << "size " << size;
            // Up to the NUL both paths agree; behind it the bytes are free.
            const std::uint64_t line =
                size >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << size) - 1;
            ASSERT_EQ(got.First & line, expected.First & line) << "size " << size;
            ASSERT_EQ(got.Second & line, expected.Second & line) << "size " << size;
        }
    }
}

TEST(FastLineScan, CutsTheSameTokensAsTheEntriesOneAtATime) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        TRandomRules random(seed);
        TRuleHighlighter& highlighter = random.Rules().highlighter;
        const std::vector<const TRuleRange*> ranges = AllRanges(highlighter.RootRange());
        for (int i = 0; i < 40; ++i) {
            const std::string line = random.Line();
            for (const TRuleRange* start : ranges)
                ASSERT_EQ(ScanByLine(highlighter, *start, line), ScanByEntries(*start, line))
                    << "seed " << seed << ", range " << start->Name << ", line \"" << line << "\"";
        }
    }
}

TEST(FastLineScan, KeywordsFoundByTheirWholeText) {
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    rules.Root().DelimiterChars = TCharSet::Of(",");
    rules.Group(rules.Root(), "kw", {".endmacro", ".endmacros2", "ld"});
    EXPECT_EQ(rules.Scan(".ENDMACRO .endmacrox .endmacros2 .endmacros3 ld ldd .endmacr"),
              "[.ENDMACRO]kw [ ]def [.endmacrox]def [ ]def [.endmacros2]kw [ ]def "
              "[.endmacros3]def [ ]def [ld]kw [ ]def [ldd]def [ ]def [.endmacr]def -> Root");
}

// A word longer than a window still takes its number or keyword style.
TEST(FastLineScan, WordsLongerThanAWindowKeepTheirStyle) {
    TRuleBuilder rules;
    const std::string keyword(70, 'k');
    rules.Group(rules.Root(), "kw", {keyword});
    rules.highlighter.PrepareRules();
    for (const std::string& line : {std::string(70, '7') + " x", "x " + keyword + " y"})
        EXPECT_EQ(ScanByLine(rules.highlighter, rules.Root(), line),
                  ScanByEntries(rules.Root(), line))
            << line;
}

// Callers break lines at NUL; one that slips through must still end the line
// (at the NUL, as the mapped line ends there) instead of scanning forever.
TEST(FastLineScan, ANulInsideALineEndsItsTokens) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "kw", {"ab"});
    for (const std::string_view line : {std::string_view("ab\0cd", 5), std::string_view("\0ab", 3),
                                        std::string_view("a b\0", 4)}) {
        const std::string scanned = rules.Scan(line);
        EXPECT_NE(scanned.find("tokens end at"), std::string::npos) << scanned;
    }
}

} // namespace
} // namespace quorvel
