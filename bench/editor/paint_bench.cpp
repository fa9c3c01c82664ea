// Painting one screen of the 20 MB AVR text, highlighted by the AVR rules, into
// an offscreen image: in the middle, at the end, and after jumping to the end;
// and on a 100 MB text with and without line numbers, a screen and a line
// break typed and undone. The same program runs the keys on a very long line
// (long_line_bench.cpp).
#include "big_avr_file.h"
#include "long_line_bench.h"

#include "editor/widget/page_printer.h"
#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace quorvel {
namespace {

/// A PDF printed into memory at a printer's resolution.
struct TPdfInMemory {
    QBuffer buffer;
    QPdfWriter writer{&buffer};

    TPdfInMemory() {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(1200);
    }
};

// One editor for every benchmark: loading and scanning 20 MB is not what is measured.
class TPaintBench {
public:
    explicit TPaintBench(int megabytes = 20) {
        highlighter_.SetSyntax(AvrRuleMarkup());
        edit_.resize(696, 436); // the main window's editor area
        edit_.LoadFromFile(bench::BigAvrFile(megabytes));
        edit_.SetHighlighter(&highlighter_);
    }

    // range(0): 1 with line numbers, 0 without.
    void PaintEndWithLineNumbers(benchmark::State& state) {
        edit_.SetLineNumbers(state.range(0) != 0);
        PaintEnd(state);
    }
    void TypeLineBreakAndUndo(benchmark::State& state) {
        edit_.SetLineNumbers(state.range(0) != 0);
        edit_.SetReadOnly(false);
        edit_.Engine().MoveCaretTo({edit_.LineCount() / 2, 0});
        for (auto _ : state) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&edit_, &enter);
            QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
            QApplication::sendEvent(&edit_, &undo);
        }
        benchmark::DoNotOptimize(edit_.GutterWidth());
    }

    void PaintScreen(benchmark::State& state, std::int32_t topLine) {
        edit_.Engine().SetTopLine(topLine);
        QImage image(edit_.viewport()->size(), QImage::Format_RGB32);
        for (auto _ : state) {
            edit_.viewport()->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
        state.counters["lines"] = edit_.LineCount();
    }

    void PaintMiddle(benchmark::State& state) { PaintScreen(state, edit_.LineCount() / 2); }
    void PaintEnd(benchmark::State& state) {
        PaintScreen(state, edit_.LineCount() - edit_.Engine().LinesInWindow());
    }

    // Ctrl+End through the key table, then the screen it shows; the way back
    // with Ctrl+Home is not measured.
    void JumpToEndAndPaint(benchmark::State& state) {
        QImage image(edit_.viewport()->size(), QImage::Format_RGB32);
        for (auto _ : state) {
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(&edit_, &end);
            edit_.viewport()->render(&image);
            benchmark::DoNotOptimize(image.constBits());
            state.PauseTiming();
            QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
            QApplication::sendEvent(&edit_, &home);
            state.ResumeTiming();
        }
    }

    // Printing: laying the whole text out on A4 pages, which happens before
    // the progress shows, and painting one page, the longest the window
    // waits between two looks at its events.
    void LayOutPages(benchmark::State& state) {
        TPdfInMemory pdf;
        for (auto _ : state) {
            const TPagePrinter pages(edit_.Engine(), QStringLiteral("big.asm"), pdf.writer);
            benchmark::DoNotOptimize(pages.PageCount());
        }
    }
    void PrintPage(benchmark::State& state) {
        TPdfInMemory pdf;
        const TPagePrinter pages(edit_.Engine(), QStringLiteral("big.asm"), pdf.writer);
        QPainter painter(&pdf.writer);
        int page = pages.PageCount() / 2;
        for (auto _ : state) {
            pages.PaintPage(painter, page++ % pages.PageCount());
            pdf.writer.newPage();
        }
        state.counters["pages"] = pages.PageCount();
    }

private:
    TRuleHighlighter highlighter_;
    TSourceEdit edit_;
};

} // namespace
} // namespace quorvel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quorvel::TPaintBench paint;
    benchmark::RegisterBenchmark("BM_PaintScreenMiddle", [&](benchmark::State& state) {
        paint.PaintMiddle(state);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PaintScreenEnd", [&](benchmark::State& state) {
        paint.PaintEnd(state);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_JumpToEndAndPaint", [&](benchmark::State& state) {
        paint.JumpToEndAndPaint(state);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LayOutPages", [&](benchmark::State& state) {
        paint.LayOutPages(state);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PrintPage", [&](benchmark::State& state) {
        paint.PrintPage(state);
    })->Unit(benchmark::kMillisecond);
    // Built on first use: only these benchmarks pay for loading 100 MB.
    std::unique_ptr<quorvel::TPaintBench> big;
    const auto bigPaint = [&big]() -> quorvel::TPaintBench& {
        if (!big)
            big = std::make_unique<quorvel::TPaintBench>(100);
        return *big;
    };
    benchmark::RegisterBenchmark(
        "BM_LineNumbers100MBPaintScreenEnd",
        [&](benchmark::State& state) { bigPaint().PaintEndWithLineNumbers(state); })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "BM_LineNumbers100MBTypeLineBreakAndUndo",
        [&](benchmark::State& state) { bigPaint().TypeLineBreakAndUndo(state); })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    quorvel::RegisterLongLineBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
