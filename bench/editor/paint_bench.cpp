// Painting one screen of the 20 MB AVR text, highlighted by the AVR rules, into
// an offscreen image: in the middle, at the end, and after jumping to the end.
#include "big_avr_file.h"

#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "widget/source_edit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace quorvel {
namespace {

// One editor for every benchmark: loading and scanning 20 MB is not what is measured.
class TPaintBench {
public:
    TPaintBench() {
        highlighter_.SetSyntax(AvrRuleMarkup());
        edit_.resize(696, 436); // the main window's editor area
        edit_.LoadFromFile(bench::BigAvrFile(20));
        edit_.SetHighlighter(&highlighter_);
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
