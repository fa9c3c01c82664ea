// Rule data of any size: texts as long as a rule file can hold and keyword
// lists of any length are prepared, scanned and released without running out
// of stack, and preparation keeps its order and duplicate rule however it
// gets there.
#include "tests/support/rule_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using testing::TRuleBuilder;

// A text a million characters long: far deeper than a stack holds frames for
// a walk with one level per character.
const std::string kLongText(1'000'000, 'q');

std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string joined;
    for (const std::string_view piece : pieces)
        joined += piece;
    return joined;
}

TEST(RuleSize, MillionCharacterKeywordAndOpeningTextArePreparedScannedAndReleased) {
    auto rules = std::make_unique<TRuleBuilder>();
    rules->Group(rules->Root(), "long", {kLongText, "q"});
    TRuleRange& quoted = rules->Sub(rules->Root(), "quoted", "Z" + kLongText, "'");
    quoted.SetAnyTerm(true);
    const std::string opening = "Z" + kLongText;
    EXPECT_EQ(rules->Scan(kLongText + " q qq"),
              Joined({"[", kLongText, "]long [ ]def [q]long [ ]def [qq]def -> Root"}));
    EXPECT_EQ(rules->Scan(opening + "x'"),
              Joined({"[", opening, "]quoted [x]quoted [']quoted -> Root"}));
    rules.reset(); // the trees' destruction is the deepest walk of all
}

TEST(RuleSize, MillionCharacterKeywordLoadsFromMarkup) {
    TRuleBuilder rules;
    rules.Group(rules.Root(), "long", {kLongText});
    const std::string markup = rules.highlighter.Syntax();
    TRuleHighlighter loaded;
    loaded.SetSyntax(markup);
    loaded.StartLine(kLongText, 0);
    EXPECT_EQ(loaded.TokenText().size(), kLongText.size());
    EXPECT_EQ(loaded.TokenStyle(), loaded.RootRange().KW().at(0)->Attri);
}

// What preparation must leave in `Symbols`: each word added in turn, an
// earlier symbol of the same text making way for it, then sorted by neighbour
// exchanges of strictly out-of-order pairs.
std::vector<std::pair<std::string, const TTokenAttributes*>>
SymbolsAddedOneByOne(const TRuleRange& range) {
    std::vector<std::pair<std::string, const TTokenAttributes*>> symbols;
    for (const auto& group : range.KW())
        for (const std::string& word : group->W) {
            std::erase_if(symbols, [&](const auto& symbol) { return symbol.first == word; });
            symbols.emplace_back(word, group->Attri);
        }
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (std::size_t i = 1; i < symbols.size(); ++i)
            if (symbols[i].first < symbols[i - 1].first) {
                std::swap(symbols[i], symbols[i - 1]);
                exchanged = true;
            }
    }
    return symbols;
}

TEST(RuleSize, PreparedSymbolsAreWhatAddingEachWordInTurnLeaves) {
    // Short words over a few letters, some above 127 and some upper case, so
    // that duplicates within and across groups, prefixes and case pairs abound.
    const std::string letters = "aAb\xE4\xC4";
    const std::string groupNames[] = {"g0", "g1", "g2", "g3"};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TRuleBuilder rules;
        rules.Root().SetCaseSensitive(seed % 2 == 0);
        for (const std::string& name : groupNames) {
            TKeywordGroup& words = rules.Group(rules.Root(), name, {});
            for (int n = random() % 30; n > 0; --n) {
                std::string word;
                for (int length = 1 + random() % 3; length > 0; --length)
                    word += letters[random() % letters.size()];
                words.W.push_back(word);
            }
        }
        rules.highlighter.PrepareRules();
        std::vector<std::pair<std::string, const TTokenAttributes*>> prepared;
        for (const auto& symbol : rules.Root().Symbols())
            prepared.emplace_back(symbol->Text, symbol->Attributes);
        EXPECT_EQ(prepared, SymbolsAddedOneByOne(rules.Root()));
    }
}

} // namespace
} // namespace quorvel
