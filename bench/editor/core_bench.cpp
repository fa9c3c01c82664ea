#include "big_avr_file.h"
#include "editor/core/editor_engine.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quorvel {
namespace {

std::unique_ptr<TRuleHighlighter> AvrHighlighter() {
    auto highlighter = std::make_unique<TRuleHighlighter>();
    highlighter->SetSyntax(AvrRuleMarkup());
    return highlighter;
}

/// Load and the scan of every line, as opening a file does.
void BM_LoadAndScan(benchmark::State& state) {
    const std::string path = bench::BigAvrFile(static_cast<int>(state.range(0)));
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const auto highlighter = AvrHighlighter();
    double lines = 0;
    double documentBytes = 0;
    for (auto _ : state) {
        TEditorEngine editor;
        editor.SetHighlighter(highlighter.get());
        editor.Lines().LoadFromFile(path);
        lines = editor.Lines().Count();
        documentBytes = static_cast<double>(editor.Document().MemoryUse());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileBytes));
    state.counters["lines"] = lines;
    state.counters["bytes_per_line"] = documentBytes / lines;
    state.counters["overhead_bytes_per_line"] = (documentBytes - fileBytes) / lines;
    // The process's peak, so the largest file's run is the telling one.
    state.counters["peak_rss_per_file_byte"] = bench::PeakResidentBytes() / fileBytes;
    state.counters["peak_rss_MB"] = bench::PeakResidentBytes() / 1e6;
}
BENCHMARK(BM_LoadAndScan)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Load alone, without a highlighter: splitting and the per-line arrays.
void BM_Load(benchmark::State& state) {
    const std::string path = bench::BigAvrFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TEditorEngine editor;
        editor.Lines().LoadFromFile(path);
        benchmark::DoNotOptimize(editor.Lines().Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Load)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

/// A million-line document with the AVR highlighter attached.
struct TMillionLines {
    std::unique_ptr<TRuleHighlighter> highlighter = AvrHighlighter();
    TEditorEngine editor;

    TMillionLines() {
        editor.SetHighlighter(highlighter.get());
        editor.Lines().LoadFromFile(bench::AvrFileOfLines(1000000));
        editor.SetLinesInWindow(40);
    }
};

/// A typed character, rescan and bookkeeping included; the caret moves on to
/// the next line every 32 characters.
void BM_TypeChar(benchmark::State& state) {
    TMillionLines document;
    TEditorEngine& editor = document.editor;
    const auto firstLine = static_cast<std::int32_t>(state.range(0));
    std::int32_t line = firstLine;
    int typed = 0;
    editor.MoveCaretTo({line, 0});
    for (auto _ : state) {
        editor.TypeChar('x');
        if (++typed == 32) {
            typed = 0;
            editor.MoveCaretTo({++line, 0});
        }
    }
    state.counters["peak_rss_MB"] = bench::PeakResidentBytes() / 1e6;
}
BENCHMARK(BM_TypeChar)->Arg(0)->Arg(500000)->Unit(benchmark::kMicrosecond);

/// Inserting and deleting one line in the middle: the per-line arrays move.
void BM_LineBreakAndJoin(benchmark::State& state) {
    TMillionLines document;
    TEditorEngine& editor = document.editor;
    for (auto _ : state) {
        editor.MoveCaretTo({500000, 4});
        editor.ExecuteCommand(TEditorCommand::ecLineBreak);
        editor.ExecuteCommand(TEditorCommand::ecDeleteLastChar);
    }
}
BENCHMARK(BM_LineBreakAndJoin)->Unit(benchmark::kMicrosecond);

/// A clipboard that always holds the same text.
class TFixedClipboard final : public TClipboard {
public:
    explicit TFixedClipboard(std::string text) : text_(std::move(text)) {}
    bool SetContent(const TTextPieces&, std::string_view) override { return true; }
    bool HasText() const override { return true; }
    bool HasEditorBlock() const override { return false; }
    std::optional<std::string> Text() const override { return text_; }
    std::optional<std::string> EditorBlock() const override { return std::nullopt; }

private:
    std::string text_;
};

/// Undo of a paste of 10,000 lines in the middle of a million-line document.
void BM_UndoPaste10000Lines(benchmark::State& state) {
    TMillionLines document;
    TEditorEngine& editor = document.editor;
    std::string text;
    for (std::int32_t i = 0; i < 10000; ++i) {
        text += editor.Lines()[i];
        text += "\r\n";
    }
    TFixedClipboard clipboard(text);
    editor.SetClipboard(&clipboard);
    for (auto _ : state) {
        state.PauseTiming();
        editor.MoveCaretTo({500000, 0});
        editor.PasteFromClipboard();
        state.ResumeTiming();
        editor.Undo();
    }
}
BENCHMARK(BM_UndoPaste10000Lines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel

BENCHMARK_MAIN();
