// Loading the AVR rules and scanning the 20 MB corpus text: the way the tool
// lists tokens, the way the editor paints lines, and beside them a bare pass
// that only maps every byte through a 256-entry table, as the yardstick.

#include "core/line_breaks.h"
#include "corpus_text.h"
#include "highlighter/rule_highlighter.h"
#include "line_scan.h"
#include "rules/avr_rules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

void LoadAvrRules(TRuleHighlighter& highlighter) {
    std::istringstream stream{std::string(AvrRuleMarkup())};
    highlighter.LoadRuleMarkup(stream);
}

void SetCorpusBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(BigCorpusText().size()));
}

void BM_LoadAvrMarkup(benchmark::State& state) {
    TRuleHighlighter highlighter;
    for (auto _ : state)
        LoadAvrRules(highlighter);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(AvrRuleMarkup().size()));
}
BENCHMARK(BM_LoadAvrMarkup);

void BM_LoadAndPrepareAvrRules(benchmark::State& state) {
    TRuleHighlighter highlighter;
    for (auto _ : state) {
        LoadAvrRules(highlighter);
        highlighter.PrepareRules();
    }
}
BENCHMARK(BM_LoadAndPrepareAvrRules);

/// The yardstick: every byte through a 256-entry table into a buffer, as a
/// case map does, and nothing else.
void BM_BareTableMap(benchmark::State& state) {
    const std::string& text = BigCorpusText();
    std::array<unsigned char, 256> table{};
    for (unsigned code = 0; code < 256; ++code)
        table[code] = static_cast<unsigned char>(code >= 'a' && code <= 'z' ? code - 32 : code);
    std::string mapped(text.size(), '\0');
    for (auto _ : state) {
        for (std::size_t i = 0; i < text.size(); ++i)
            mapped[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
        benchmark::DoNotOptimize(mapped.data());
        benchmark::ClobberMemory();
    }
    SetCorpusBytes(state);
}
BENCHMARK(BM_BareTableMap)->Unit(benchmark::kMillisecond);

/// Takes what the tool's listing takes from each token, without printing.
struct TTokenSink {
    void BeginLine(std::int32_t, std::string_view, TRangeState state) {
        benchmark::DoNotOptimize(state);
    }
    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        benchmark::DoNotOptimize(start);
        benchmark::DoNotOptimize(text.size());
        benchmark::DoNotOptimize(style);
    }
    void EndLine() {}
};

/// The `tokens` scan: cut the text into lines and scan them from the first.
void BM_ScanTokensStyle(benchmark::State& state) {
    TRuleHighlighter highlighter;
    LoadAvrRules(highlighter);
    TTokenSink sink;
    for (auto _ : state)
        ScanText(highlighter, BigCorpusText(), sink);
    SetCorpusBytes(state);
}
BENCHMARK(BM_ScanTokensStyle)->Unit(benchmark::kMillisecond);

/// The editor's painting loop over lines whose start states it already holds:
/// restore the state, start the line, then per token its start and style.
void BM_EditorLineLoop(benchmark::State& state) {
    TRuleHighlighter rules;
    LoadAvrRules(rules);
    TCustomHighlighter& highlighter = rules;

    std::vector<std::string_view> lines;
    std::vector<TRangeState> states;
    highlighter.ResetRangeState();
    SplitLines(BigCorpusText(), [&](std::string_view line) {
        states.push_back(highlighter.GetRangeState());
        highlighter.StartLine(line, static_cast<std::int32_t>(lines.size()));
        highlighter.ScanToLineEnd();
        lines.push_back(line);
    });

    for (auto _ : state) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            highlighter.SetRangeState(states[i]);
            highlighter.StartLine(lines[i], static_cast<std::int32_t>(i));
            while (!highlighter.AtLineEnd()) {
                benchmark::DoNotOptimize(highlighter.TokenStart());
                benchmark::DoNotOptimize(highlighter.TokenStyle());
                highlighter.NextToken();
            }
        }
    }
    SetCorpusBytes(state);
}
BENCHMARK(BM_EditorLineLoop)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel
