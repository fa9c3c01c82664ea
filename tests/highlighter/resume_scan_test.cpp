// A scan can start in mid-line, at a token boundary with the range in force
// there, and maps the line only as far as its tokens are taken. Both must cut
// exactly the tokens of a scan from the line's start, also on lines far
// longer than the stretch mapped at a time and across words longer than it.

#include "tests/support/entry_scan.h"
#include "tests/support/random_rules.h"
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TRandomRules;
using testing::TRuleBuilder;

TEST(ResumedScan, LongLinesAndResumedScansCutTheTokensOfTheWholeLine) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        TRandomRules random(seed);
        TRuleHighlighter& highlighter = random.Rules().highlighter;
        const std::string line = random.LongLine(150'000);
        for (const TRuleRange* start : AllRanges(highlighter.RootRange())) {
            const std::vector<TCutToken> whole = ScanByEntries(*start, line);
            ASSERT_EQ(ScanByLine(highlighter, *start, line), whole)
                << "seed " << seed << ", range " << start->Name;
            // Boundaries at random, and the first after each 64 KB, where the
            // mapped stretches meet.
            std::vector<std::size_t> picks;
            for (int i = 0; i < 6; ++i)
                picks.push_back(1 + random.Random()() % (whole.size() - 1));
            for (std::size_t i = 1, next = 65536; i + 1 < whole.size(); ++i)
                if (static_cast<std::size_t>(whole[i].Begin) >= next) {
                    picks.push_back(i);
                    next += 65536;
                }
            for (const std::size_t i : picks) {
                if (i + 1 >= whole.size())
                    continue;
                const TScanPoint point{whole[i].Begin, whole[i - 1].RangeAfter};
                const std::vector<TCutToken> rest(whole.begin() + static_cast<std::ptrdiff_t>(i),
                                                  whole.end());
                ASSERT_EQ(ScanResumedAt(highlighter, *start, line, point), rest)
                    << "seed " << seed << ", range " << start->Name << ", from " << point.byte;
            }
        }
    }
}

// The line decides its case map by the range it starts in, not by the range
// in force at the point: a resumed scan in a case-sensitive sub-range of a
// line that started in a case-insensitive root still matches upper-cased.
TEST(ResumedScan, KeepsTheCaseMapOfTheLinesStart) {
    TRuleBuilder rules;
    rules.Root().SetCaseSensitive(false);
    TRuleRange& sub = rules.Sub(rules.Root(), "sub", "(", ")");
    sub.SetCaseSensitive(true);
    rules.Group(sub, "kw", {"LD"});
    rules.highlighter.PrepareRules();
    const std::string line = "x (ld ld";
    const std::vector<TCutToken> whole = ScanByLine(rules.highlighter, rules.Root(), line);
    ASSERT_EQ(whole[3].Style, sub.KW().front()->Attri);
    EXPECT_EQ(ScanResumedAt(rules.highlighter, rules.Root(), line, {3, &sub}),
              std::vector<TCutToken>(whole.begin() + 3, whole.end()));
}

TEST(ResumedScan, APointThatIsNoBoundaryInsideTheLineStartsItOver) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "kw", {"ld"});
    rules.highlighter.PrepareRules();
    const std::string line = "ld r1";
    const std::vector<TCutToken> whole = ScanByLine(rules.highlighter, rules.Root(), line);
    for (const TScanPoint point : {TScanPoint{0, &rules.Root()}, TScanPoint{-3, &rules.Root()},
                                   TScanPoint{5, &rules.Root()}, TScanPoint{2, nullptr}})
        EXPECT_EQ(ScanResumedAt(rules.highlighter, rules.Root(), line, point), whole) << point.byte;
}

// Token texts are the caller's bytes, not a copy of them.
TEST(ResumedScan, TokenTextsReferIntoTheCallersLine) {
    TRuleBuilder rules;
    rules.highlighter.PrepareRules();
    const std::string line = "ldi r16, 1";
    rules.highlighter.StartLine(line, 0);
    for (; !rules.highlighter.AtLineEnd(); rules.highlighter.NextToken())
        EXPECT_EQ(rules.highlighter.TokenText().data(),
                  line.data() + rules.highlighter.TokenStart());
}

} // namespace
} // namespace quorvel
