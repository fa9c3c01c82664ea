// The cost of a key on one very long line against the same key on a short
// line, through the widget as the window uses it: the key event with its
// rescan, then the repaint of the screen. The caret stands in the middle of
// the line; the ratio of the two runs is the figure that counts.
#include "long_line_bench.h"

#include "big_avr_file.h"

#include "editor/widget/source_edit.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace quorvel {
namespace {

/// A line of `bytes` bytes of AVR instructions with tabs between them.
std::string InstructionLine(std::size_t bytes) {
    static const std::string kPiece = "\tldi r16, 0x20\tout PORTB, r16\tsbi DDRB, 5 ";
    std::string line;
    line.reserve(bytes + kPiece.size());
    while (line.size() < bytes)
        line += kPiece;
    line.resize(bytes);
    return line;
}

class TLongLineBench {
public:
    /// With `lineAfter`, a short line follows the long one, whose end state
    /// then counts.
    TLongLineBench(std::size_t bytes, bool lineAfter) {
        highlighter_.SetSyntax(AvrRuleMarkup());
        edit_.resize(696, 436); // the main window's editor area
        edit_.SetHighlighter(&highlighter_);
        const QString path = folder_.filePath(QStringLiteral("line.asm"));
        std::ofstream(path.toStdString(), std::ios::binary) << InstructionLine(bytes) << "\r\n"
                                                            << (lineAfter ? "\tnop\r\n" : "");
        peakBeforeLoad_ = bench::PeakResidentBytes();
        edit_.LoadFromFile(path.toStdString());
        edit_.SetReadOnly(false);
        edit_.Engine().MoveCaretTo({0, static_cast<std::int32_t>(bytes / 2)});
        image_ = QImage(edit_.viewport()->size(), QImage::Format_RGB32);
        edit_.viewport()->render(&image_);
    }

    void Key(Qt::Key key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&edit_, &press);
        edit_.viewport()->render(&image_);
        benchmark::DoNotOptimize(image_.constBits());
    }

    /// How far the process's peak rose from loading on, per byte of the line.
    double PeakGrowthPerLineByte(std::size_t bytes) const {
        return (bench::PeakResidentBytes() - peakBeforeLoad_) / static_cast<double>(bytes);
    }

private:
    double peakBeforeLoad_ = 0;
    QTemporaryDir folder_;
    TRuleHighlighter highlighter_;
    TSourceEdit edit_;
    QImage image_;
};

/// A typed character: the line's bytes move, the line is rescanned and repainted.
void BM_TypeCharAndPaint(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    TLongLineBench bench(bytes, state.range(1) != 0);
    for (auto _ : state)
        bench.Key(Qt::Key_X, QStringLiteral("x"));
    // The peak of a whole process says little about a line of 100 bytes.
    if (bytes > 1000000)
        state.counters["peak_growth_per_line_byte"] = bench.PeakGrowthPerLineByte(bytes);
}

/// The caret one to the right and back: nothing of the text changes.
void BM_ArrowKeysAndPaint(benchmark::State& state) {
    TLongLineBench bench(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        bench.Key(Qt::Key_Right);
        bench.Key(Qt::Key_Left);
    }
}

} // namespace

void RegisterLongLineBenchmarks() {
    for (const auto& [name, run] : {std::pair{"BM_TypeCharAndPaint", &BM_TypeCharAndPaint},
                                    std::pair{"BM_ArrowKeysAndPaint", &BM_ArrowKeysAndPaint}}) {
        // Second argument: whether a line follows the long one.
        benchmark::RegisterBenchmark(name, run)->Args({100, 0})->Args({100, 1})->Unit(
            benchmark::kMillisecond);
        // A fixed count, so that the line is loaded once and the peak is its own.
        for (const std::int64_t lineAfter : {0, 1})
            benchmark::RegisterBenchmark(name, run)
                ->Args({50'000'000, lineAfter})
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace quorvel
