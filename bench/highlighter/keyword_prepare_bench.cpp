// Preparing a range with many keywords, against the yardstick of only sorting
// the same words: preparation should grow like the sort, n log n.

#include "highlighter/rule_highlighter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

/// `count` words of 6 to 12 lower-case letters in random order, one in ten
/// repeated further on, as merged keyword lists have them.
std::vector<std::string> RandomWords(std::int64_t count) {
    std::mt19937 random(7);
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(count));
    while (static_cast<std::int64_t>(words.size()) < count) {
        if (!words.empty() && random() % 10 == 0) {
            words.push_back(words[random() % words.size()]);
            continue;
        }
        std::string word(6 + random() % 7, 'a');
        for (char& c : word)
            c = static_cast<char>('a' + random() % 26);
        words.push_back(std::move(word));
    }
    return words;
}

void BM_PrepareKeywords(benchmark::State& state) {
    TRuleHighlighter highlighter;
    TRuleRange& root = highlighter.RootRange();
    root.SetCaseSensitive(false);
    const std::vector<std::string> words = RandomWords(state.range(0));
    // Two groups, so that a word may also be replaced across groups.
    for (int half = 0; half < 2; ++half) {
        auto group = std::make_unique<TKeywordGroup>("", root.NewAttributes("kw"));
        for (std::size_t i = static_cast<std::size_t>(half); i < words.size(); i += 2)
            group->W.push_back(words[i]);
        root.AddGroup(std::move(group));
    }
    for (auto _ : state) {
        root.Unprepare();
        highlighter.PrepareRules();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareKeywords)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_StableSortWords(benchmark::State& state) {
    const std::vector<std::string> words = RandomWords(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> sorted = words;
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StableSortWords)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel
