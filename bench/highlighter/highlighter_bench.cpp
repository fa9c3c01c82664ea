// Loading the AVR rules and scanning the 20 MB corpus text: the way the tool
// lists tokens, the way the editor paints lines, and beside them a bare pass
// that only maps every byte through a 256-entry table, as the yardstick.

#include "big_avr_file.h"
#include "editor/core/text_walk.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

/// The benchmark input: the corpus files in name order, repeated whole up to
/// 20,000,000 bytes.
const std::string& BigCorpusText() {
    static const std::string text = bench::BigAvrText(20);
    return text;
}

void SetCorpusBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(BigCorpusText().size()));
}

void BM_LoadAvrMarkup(benchmark::State& state) {
    TRuleHighlighter highlighter;
    for (auto _ : state)
        highlighter.SetSyntax(AvrRuleMarkup());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(AvrRuleMarkup().size()));
}
BENCHMARK(BM_LoadAvrMarkup);

void BM_LoadAndPrepareAvrRules(benchmark::State& state) {
    TRuleHighlighter highlighter;
    for (auto _ : state) {
        highlighter.SetSyntax(AvrRuleMarkup());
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

/// The highlighter as the editor widget holds it, of a type the compiler
/// cannot see: every call of the loop is a virtual call.
TCustomHighlighter& Opaque(TCustomHighlighter& highlighter) {
    TCustomHighlighter* hidden = &highlighter;
    benchmark::DoNotOptimize(hidden);
    return *hidden;
}

/// The `tokens` scan: cut the text into lines and scan them from the first,
/// through the base class as the tool does.
void BM_ScanTokensStyle(benchmark::State& state) {
    TRuleHighlighter rules;
    rules.SetSyntax(AvrRuleMarkup());
    TCustomHighlighter& highlighter = Opaque(rules);
    TTokenSink sink;
    for (auto _ : state)
        ScanText(highlighter, BigCorpusText(), sink);
    SetCorpusBytes(state);
}
BENCHMARK(BM_ScanTokensStyle)->Unit(benchmark::kMillisecond);

/// The lines of the corpus text and the state each starts in, from a first
/// full scan, as the editor holds them.
struct TPaintedLines {
    std::vector<std::string_view> Lines;
    std::vector<TRangeState> States;

    explicit TPaintedLines(TCustomHighlighter& highlighter) {
        ScanText(highlighter, BigCorpusText(), *this);
    }
    void BeginLine(std::int32_t, std::string_view line, TRangeState state) {
        Lines.push_back(line);
        States.push_back(state);
    }
    void Token(std::int32_t, std::string_view, const TTokenAttributes*) {}
    void EndLine() {}
};

/// The editor's painting loop: restore the line's state, start the line,
/// then per token its start and style.
template <class Highlighter> void PaintAll(Highlighter& highlighter, const TPaintedLines& painted) {
    for (std::size_t i = 0; i < painted.Lines.size(); ++i)
        ScanLine(highlighter, painted.States[i], static_cast<std::int32_t>(i), painted.Lines[i],
                 [](const TWalkedToken<Highlighter>& token) {
                     benchmark::DoNotOptimize(token.Start());
                     benchmark::DoNotOptimize(token.Style());
                 });
}

/// The painting loop where the compiler sees the highlighter's type and may
/// bind the calls directly.
void BM_EditorLineLoop(benchmark::State& state) {
    TRuleHighlighter rules;
    rules.SetSyntax(AvrRuleMarkup());
    const TPaintedLines painted(rules);
    for (auto _ : state)
        PaintAll(rules, painted);
    SetCorpusBytes(state);
}
BENCHMARK(BM_EditorLineLoop)->Unit(benchmark::kMillisecond);

void BM_EditorLineLoopVirtual(benchmark::State& state) {
    TRuleHighlighter rules;
    rules.SetSyntax(AvrRuleMarkup());
    TCustomHighlighter& highlighter = Opaque(rules);
    const TPaintedLines painted(highlighter);
    for (auto _ : state)
        PaintAll(highlighter, painted);
    SetCorpusBytes(state);
}
BENCHMARK(BM_EditorLineLoopVirtual)->Unit(benchmark::kMillisecond);

/// What the virtual calls of the editor contract cost before any scanning: a
/// highlighter that copies each line and hands out two-byte tokens (the line
/// scan's average) through the same loop.
class TContractOnly final : public TCustomHighlighter {
public:
    TTokenAttributes* DefaultStyleIn(TRangeState, TStyleRole) const override { return nullptr; }
    TTokenAttributes* DefaultStyle(std::int32_t) const override { return nullptr; }
    TCharSet WordCharsIn(TRangeState) const override { return {}; }
    TCharSet WordChars() const override { return {}; }
    std::string SampleText() const override { return {}; }
    void SetSampleText(std::string_view) override {}
    std::string LanguageName() const override { return {}; }
    bool AtLineEnd() const override { return lineDone_; }
    TRangeState GetRangeState() const override { return nullptr; }
    void SetRangeState(TRangeState) override {}
    void ResetRangeState() override {}
    std::string_view TokenText() const override {
        return std::string_view(line_).substr(static_cast<std::size_t>(start_), 2);
    }
    TTokenAttributes* TokenStyle() const override { return nullptr; }
    std::int32_t TokenKind() const override { return 1; }
    std::int32_t TokenStart() const override { return start_; }
    bool TestKeyword(std::string_view) override { return false; }
    void NextToken() override {
        start_ += 2;
        lineDone_ = start_ >= static_cast<std::int32_t>(line_.size());
    }
    void StartLine(std::string_view line, std::int32_t) override {
        line_.assign(line);
        start_ = 0;
        lineDone_ = false;
    }

private:
    std::string line_;
    std::int32_t start_ = 0;
    bool lineDone_ = false;
};

void BM_ContractFloorVirtual(benchmark::State& state) {
    TContractOnly contract;
    TCustomHighlighter& highlighter = Opaque(contract);
    const TPaintedLines painted(highlighter);
    for (auto _ : state)
        PaintAll(highlighter, painted);
    SetCorpusBytes(state);
}
BENCHMARK(BM_ContractFloorVirtual)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel
