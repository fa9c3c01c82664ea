// The lint of rule data: the built-in AVR rules pass it, and each kind of
// finding is told for a small rule tree that has it.
#include "rule_lint.h"
#include "rules/avr_rules.h"
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::TRuleBuilder;
using TFindings = std::vector<std::string>;

// The rules the tool uses when no --rules is given must pass the lint with no findings.
TEST(RuleLint, BuiltInAvrRulesHaveNoFindings) {
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    EXPECT_EQ(LintRules(highlighter), TFindings{});
}

/// A keyword group named `name`.
TKeywordGroup& Group(TRuleBuilder& rules, TRuleRange& range, const std::string& name,
                     std::initializer_list<std::string_view> words) {
    // Name is set to the given name here, so the findings below quote it.
    TKeywordGroup& group = rules.Group(range, name, words);
    group.Name = name;
    return group;
}

// Each case builds a small rule tree and lists the findings it must give, in the order the lint
// reports them.
TEST(RuleLint, EachKindOfFinding) {
    const struct {
        const char* what;
        std::function<void(TRuleBuilder&)> build;
        TFindings findings;
    } cases[] = {
        {"clean rules",
         [](TRuleBuilder& rules) {
             Group(rules, rules.Root(), "a", {"mov", "add"});
             // A range opened by ";" with an empty closing text raises no finding.
             rules.Sub(rules.Root(), "comment", ";", "");
         },
         {}},
        {"a word twice in one group",
         [](TRuleBuilder& rules) {
             Group(rules, rules.Root(), "a", {"mov", "add", "mov"});
         },
         {"range \"Root\": word \"mov\" is listed twice in group \"a\""}},
        {"a word in two groups, and a group whose words all are decided later",
         [](TRuleBuilder& rules) {
             // Both groups list mov, and the later group b decides its style. So group a, whose
             // only word is mov, has no word shown in its style, and both findings are reported.
             Group(rules, rules.Root(), "a", {"mov"});
             Group(rules, rules.Root(), "b", {"mov", "add"});
         },
         {"range \"Root\": word \"mov\" of group \"a\" is listed again in group \"b\", which "
          "decides its style",
          "range \"Root\": the style of group \"a\" is shown for no word: another listing "
          "decides each of them"}},
        {"letter case counts only where the range minds it",
         [](TRuleBuilder& rules) {
             // In the case-insensitive root, ADD and add collide across groups. Inside the
             // case-sensitive range, mov and MOV stay two words, and no finding is expected for
             // them.
             rules.Root().SetCaseSensitive(false);
             Group(rules, rules.Root(), "a", {"mov", "ADD"});
             Group(rules, rules.Root(), "b", {"add"});
             TRuleRange& exact = rules.Sub(rules.Root(), "exact", "'", "'");
             exact.SetCaseSensitive(true);
             Group(rules, exact, "c", {"mov", "MOV"});
         },
         {"range \"Root\": words \"ADD\" (group \"a\") and \"add\" (group \"b\") are one word in "
          "this case-insensitive range"}},
        {"a group without words",
         [](TRuleBuilder& rules) {
             Group(rules, rules.Root(), "a", {"mov"});
             Group(rules, rules.Root(), "empty", {});
         },
         {"range \"Root\": group \"empty\" has no words"}},
        {"ranges that can never be entered, and nothing below them",
         [](TRuleBuilder& rules) {
             // A range with no opening text is reported, but the range below it is not reported
             // again.
             TRuleRange& none = rules.Sub(rules.Root(), "none", "", "");
             rules.Sub(none, "below none", "", "");
             rules.Sub(rules.Root(), "first", "{", "}");
             // Of two ranges with the same opening text, the later one is entered, so the earlier
             // one is reported.
             rules.Sub(rules.Root(), "second", "{", "}");
             TRuleRange& block = rules.Sub(rules.Root(), "block", "(", ")");
             // Inside block, the opening text ")" of closer ends block before closer can open.
             rules.Sub(block, "closer", ")", "]");
         },
         {"range \"Root/none\": can never be entered: it has no opening text",
          "range \"Root/first\": can never be entered: the later range \"second\" has the same "
          "opening text \"{\"",
          "range \"Root/block/closer\": can never be entered: its opening text \")\" closes the "
          "range around it first"}},
        {"a one-character opening text displaced by a longer text of the same letters",
         [](TRuleBuilder& rules) {
             rules.Root().SetCaseSensitive(false);
             // The word Ab and the opening text a share letters in a case-insensitive range, and
             // the finding says the word takes the lookup from the opening text.
             Group(rules, rules.Root(), "a", {"Ab"});
             rules.Sub(rules.Root(), "lost", "a", "");
         },
         {"range \"Root/lost\": can never be entered: its opening text \"a\" is displaced in the "
          "lookup by another text of the same letters"}},
        {"opening texts that keywords take over",
         [](TRuleBuilder& rules) {
             rules.Root().SetCaseSensitive(false);
             // The three words hit the three ways a keyword meets an opening text: equal to it,
             // beginning with it, and equal to it in other letter case.
             Group(rules, rules.Root(), "a", {";", "0xff", "0X"});
             rules.Sub(rules.Root(), "comment", ";", "");
             rules.Sub(rules.Root(), "hex", "0x", "");
         },
         {"range \"Root/comment\": its opening text \";\" is also a word of group \"a\": it shows "
          "in that group's style and follows the word's end rule",
          "range \"Root/hex\": word \"0xff\" of group \"a\" begins with its opening text \"0x\": "
          "where the word stands, the range is not entered",
          "range \"Root/hex\": word \"0X\" of group \"a\" is its opening text \"0x\" in other "
          "letter case: only the opening is matched"}},
    };
    for (const auto& [what, build, findings] : cases) {
        SCOPED_TRACE(what);
        // Each case starts from a fresh builder, so no rules carry over from one case to the next.
        TRuleBuilder rules;
        build(rules);
        // The findings are compared as an ordered list, so any change in their wording or order
        // fails the case.
        EXPECT_EQ(LintRules(rules.highlighter), findings);
    }
}

} // namespace
} // namespace quorvel
