#pragma once

// Random rule trees over a small alphabet and random lines for them, so that
// keywords, opening and closing texts and delimiters meet often.

#include "tests/support/rule_builder.h"

#include <random>
#include <string>
#include <string_view>

namespace quorvel::testing {

/// Random rules over a small alphabet, so that keywords, opening and closing
/// texts and delimiters meet often in random lines.
class TRandomRules {
public:
    explicit TRandomRules(unsigned seed) : random_(seed) {
        Fill(rules_.Root(), 0);
        rules_.highlighter.PrepareRules();
    }

    TRuleBuilder& Rules() { return rules_; }

    std::string Line() {
        std::string line;
        const std::size_t length = random_() % 4 == 0 ? random_() % 300 : random_() % 40;
        while (line.size() < length) {
            // Long runs of one letter make words that span whole windows.
            if (random_() % 16 == 0)
                line.append(random_() % 150, 'k');
            else
                line += kAlphabet[random_() % kAlphabet.size()];
        }
        return line;
    }

    /// A line of at least `bytes` bytes of random lines, now and then with a
    /// run of one character longer than the scanner maps ahead at a time.
    std::string LongLine(std::size_t bytes) {
        std::string line;
        while (line.size() < bytes) {
            if (random_() % 40 == 0)
                line.append(65536 + random_() % 70000, "ak0"[random_() % 3]);
            else
                line += Line();
        }
        return line;
    }

    std::mt19937& Random() { return random_; }

private:
    static constexpr std::string_view kAlphabet = "abkK01 ,;.#x\t(";

    std::string Word(std::size_t maxLength) {
        std::string word;
        const std::size_t length = 1 + random_() % maxLength;
        while (word.size() < length)
            word += kAlphabet[random_() % kAlphabet.size()];
        return word;
    }

    void Fill(TRuleRange& range, int depth) {
        range.SetCaseSensitive(random_() % 2 == 0);
        range.DelimiterChars = TCharSet{};
        for (const char c : kAlphabet)
            if (random_() % 2 == 0)
                range.DelimiterChars.Include(static_cast<unsigned char>(c));
        // Built piece by piece: GCC 12 warns wrongly on chained concatenation.
        std::string label = "g";
        label += std::to_string(depth);
        label += '_';
        label += std::to_string(random_());
        TKeywordGroup& group = rules_.Group(range, label, {});
        for (std::size_t i = random_() % 6; i > 0; --i)
            group.W.push_back(Word(random_() % 4 == 0 ? 12 : 4));
        if (depth == 2)
            return;
        for (std::size_t i = random_() % 3; i > 0; --i) {
            std::string name = label;
            name += 's';
            name += std::to_string(i);
            TRuleRange& sub = rules_.Sub(range, name, Word(2), random_() % 2 == 0 ? Word(2) : "");
            sub.SetAnyTerm(random_() % 2 == 0);
            sub.CloseOnTerm = random_() % 3 == 0;
            sub.CloseOnEol = random_() % 2 == 0;
            Fill(sub, depth + 1);
        }
    }

    std::mt19937 random_;
    TRuleBuilder rules_;
};

} // namespace quorvel::testing
