// Find and replace over the 100 MB corpus file, with the AVR highlighter
// attached as in the window. Beside each search runs a reference: the
// standard library's find over the file's bytes as one flat buffer.
#include "big_avr_file.h"
#include "editor/core/editor_engine.h"
#include "editor/core/text_replace.h"
#include "editor/core/text_search.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorvel {
namespace {

constexpr int kMegabytes = 100;

/// The 100 MB document, loaded once for every benchmark of the run.
struct TBigDocument {
    std::unique_ptr<TRuleHighlighter> highlighter = std::make_unique<TRuleHighlighter>();
    TEditorEngine editor;

    TBigDocument() {
        highlighter->SetSyntax(AvrRuleMarkup());
        editor.SetHighlighter(highlighter.get());
        editor.Lines().LoadFromFile(bench::BigAvrFile(kMegabytes));
        editor.SetLinesInWindow(40);
    }

    static TBigDocument& Get() {
        static TBigDocument document;
        return document;
    }
};

TTextSearch Search(std::string_view text, bool matchCase, bool wholeWords = false) {
    TBigDocument& document = TBigDocument::Get();
    return TTextSearch(text, {matchCase, wholeWords}, document.editor.WordChars());
}

/// A word whose only match is in the last line, found from the first.
void BM_FindWordInLastLine(benchmark::State& state) {
    TEditorEngine& editor = TBigDocument::Get().editor;
    const std::string word = "zqxlastlineword";
    if (editor.Lines()[editor.Lines().Count() - 1].find(word) == std::string_view::npos)
        editor.Lines().Add("    rjmp " + word);
    const TTextSearch search = Search(word, state.range(0) != 0);
    for (auto _ : state) {
        const std::optional<TTextPos> found = search.FindForward(editor.Document(), {0, 0});
        if (!found || found->line != editor.Lines().Count() - 1)
            state.SkipWithError("not found in the last line");
    }
}
BENCHMARK(BM_FindWordInLastLine)
    ->ArgName("matchCase")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_CountMatches(benchmark::State& state, std::string_view text, bool matchCase) {
    const TDocument& document = TBigDocument::Get().editor.Document();
    const TTextSearch search = Search(text, matchCase);
    std::int64_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = search.CountMatches(document));
    state.counters["matches"] = static_cast<double>(count);
}
BENCHMARK_CAPTURE(BM_CountMatches, semicolon_blank, "; ", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountMatches, ldi_any_case, "ldi", false)->Unit(benchmark::kMillisecond);

/// The reference: every occurrence in the file's bytes as one buffer, with
/// the standard library's find (case must match).
void BM_ReferenceFlatFind(benchmark::State& state, std::string_view text) {
    const std::string_view bytes = TBigDocument::Get().editor.Document().LoadedBytes();
    std::int64_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (std::size_t at = bytes.find(text); at != std::string_view::npos;
             at = bytes.find(text, at + text.size()))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = static_cast<double>(count);
}
BENCHMARK_CAPTURE(BM_ReferenceFlatFind, semicolon_blank, "; ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFlatFind, ldi, "ldi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFlatFind, absent_word, "zqxnowhere")->Unit(benchmark::kMillisecond);

/// The worst case for a search that compares every candidate in full: a line
/// of one letter, where every place is a candidate. Three patterns: "a…ab a…a"
/// (8,000 "a" on either side) with the case as typed or in any case, and 8,000
/// "a" as a whole word, which matches everywhere and is never a whole word.
/// Nothing is found; twice the line must take about twice the time.
void BM_FindInRunOfOneLetter(benchmark::State& state) {
    const auto lineBytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::int64_t pattern = state.range(1);
    const bool backwards = state.range(2) != 0;
    TDocument document;
    document.InsertLines(0, {std::string(lineBytes, 'a')});
    const std::string half(8000, 'a');
    const TTextSearch search =
        pattern == 2 ? TTextSearch(half, {true, true}, TCharSet::Of("a"))
                     : TTextSearch(half + "b" + half, {pattern == 0, false}, TCharSet::Of("a"));
    const TTextPos end{0, static_cast<std::int32_t>(lineBytes)};
    for (auto _ : state) {
        const std::optional<TTextPos> found =
            backwards ? search.FindBackward(document, end) : search.FindForward(document, {0, 0});
        if (found)
            state.SkipWithError("found a match that is not there");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lineBytes));
}
BENCHMARK(BM_FindInRunOfOneLetter)
    ->ArgNames({"MB", "pattern", "backwards"})
    ->ArgsProduct({{5, 10}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

/// "Alle ersetzen" of "r16" by "r17" (whole words, case as typed), or with
/// `timeUndo` its undo, each timed alone. The first replacement's memory: what
/// the document and the undo history grow by, beside the bytes of the lines
/// it changed.
void BM_ReplaceAll(benchmark::State& state) {
    TEditorEngine& editor = TBigDocument::Get().editor;
    editor.SetReadOnly(false);
    const TTextSearch search = Search("r16", true, true);
    const bool timeUndo = state.range(0) != 0;
    std::int64_t count = 0;
    // Google Benchmark calls this more than once: only the very first
    // replacement turns lines of the loaded file into lines of their own.
    static double changedLineBytes = -1;
    static double documentGrowth = 0;
    static double undoBytes = 0;
    static double residentGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto before = static_cast<double>(editor.Document().MemoryUse());
        const double residentBefore = bench::ResidentBytes();
        if (timeUndo)
            count = ReplaceAll(editor, search, "r17").count;
        state.ResumeTiming();
        if (timeUndo)
            editor.Undo();
        else
            count = ReplaceAll(editor, search, "r17").count;
        state.PauseTiming();
        if (!timeUndo) {
            if (changedLineBytes < 0) {
                changedLineBytes = 0;
                for (const TLineText& line : *editor.History().UndoList().Top().lineTexts) {
                    changedLineBytes += static_cast<double>(line.text.size());
                    undoBytes += static_cast<double>(line.text.capacity() + sizeof(TLineText));
                }
                documentGrowth = static_cast<double>(editor.Document().MemoryUse()) - before;
                residentGrowth = bench::ResidentBytes() - residentBefore;
            }
            editor.Undo();
        }
        state.ResumeTiming();
    }
    state.counters["places"] = static_cast<double>(count);
    if (!timeUndo) {
        state.counters["changed_line_bytes"] = changedLineBytes;
        state.counters["document_growth_bytes"] = documentGrowth;
        state.counters["undo_record_bytes"] = undoBytes;
        state.counters["resident_growth_bytes"] = residentGrowth;
    }
}
BENCHMARK(BM_ReplaceAll)->ArgName("timeUndo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// "Alle ersetzen" of "; " (about 1.4 million places) by a text one byte
/// longer, or by 2,000 bytes: that would make the text 2.8 GB larger and is
/// refused once the places counted show it.
void BM_ReplaceEverySemicolon(benchmark::State& state) {
    TEditorEngine& editor = TBigDocument::Get().editor;
    editor.SetReadOnly(false);
    const TTextSearch search = Search("; ", true);
    const bool tooLarge = state.range(0) != 0;
    const std::string replacement = tooLarge ? std::string(2000, 'x') : std::string("; x");
    TReplaceResult result;
    for (auto _ : state) {
        result = ReplaceAll(editor, search, replacement);
        state.PauseTiming();
        if (result.outcome == TReplaceResult::TOutcome::Replaced)
            editor.Undo();
        state.ResumeTiming();
    }
    if ((result.outcome == TReplaceResult::TOutcome::TooLarge) != tooLarge)
        state.SkipWithError("refused the wrong replacement");
    state.counters["places"] = static_cast<double>(result.count);
}
BENCHMARK(BM_ReplaceEverySemicolon)
    ->ArgName("tooLarge")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvel

BENCHMARK_MAIN();
