#include "scan_stats.h"

#include "highlighter/rule_highlighter.h"
#include "line_scan.h"
#include "listing_text.h"
#include "token_coverage.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quorvel {
namespace {

struct TStyleUse {
    const TTokenAttributes* Style;
    std::string Label;
    std::int64_t Bytes = 0;
};

/// Every style record of the tree with a label that says whose it is, in the
/// order the markup lists them.
void CollectStyles(const TRuleRange& range, std::vector<TStyleUse>& uses) {
    const std::string name = EscapeListingName(range.Name);
    uses.push_back({&range.Def(), name + " Def"});
    uses.push_back({&range.Num(), name + " Num"});
    for (const auto& group : range.KW())
        uses.push_back({group->Attri, name + " KW " + EscapeListingName(group->Name)});
    for (const auto& sub : range.Range())
        CollectStyles(*sub, uses);
}

/// Takes what a painting editor takes from each token.
class TTokenTaker {
public:
    void BeginLine(std::int32_t /*index*/, std::string_view /*line*/, TRangeState /*state*/) {}
    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        sum_ += static_cast<std::size_t>(start) + text.size() + (style != nullptr ? 1 : 0);
    }
    void EndLine() {}

    std::size_t Sum() const { return sum_; }

private:
    std::size_t sum_ = 0;
};

class TScanCounter {
public:
    explicit TScanCounter(std::vector<TStyleUse>& uses) : uses_(uses) {}

    void BeginLine(std::int32_t index, std::string_view line, TRangeState /*state*/) {
        ++lines_;
        coverage_.BeginLine(index, line);
    }

    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        ++tokens_;
        taker_.Token(start, text, style);
        coverage_.Token(start, text);
        // Consecutive tokens mostly share a style, so the last hit is tried first.
        if (last_ >= uses_.size() || uses_[last_].Style != style) {
            const auto found =
                std::find_if(uses_.begin(), uses_.end(),
                             [style](const TStyleUse& use) { return use.Style == style; });
            if (found == uses_.end()) {
                uses_.push_back({style, style != nullptr ? style->Name() : "(no style)"});
                last_ = uses_.size() - 1;
            } else {
                last_ = static_cast<std::size_t>(found - uses_.begin());
            }
        }
        uses_[last_].Bytes += static_cast<std::int64_t>(text.size());
    }

    void EndLine() { coverage_.EndLine(); }

    const TTokenCoverage& Coverage() const { return coverage_; }
    std::int64_t Lines() const { return lines_; }
    std::int64_t Tokens() const { return tokens_; }
    std::size_t Sum() const { return taker_.Sum(); }

private:
    std::vector<TStyleUse>& uses_;
    TTokenTaker taker_;
    std::size_t last_ = 0;
    std::int64_t lines_ = 0;
    std::int64_t tokens_ = 0;
    TTokenCoverage coverage_;
};

std::string Fixed(double value, int decimals) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

} // namespace

bool WriteScanStats(TRuleHighlighter& highlighter, std::string_view text, TOutputSink& out) {
    std::vector<TStyleUse> uses;
    CollectStyles(highlighter.RootRange(), uses);
    // Compiling the rules is loading work, not scanning: keep it out of the time.
    highlighter.PrepareRules();

    // The timed scan takes each token as a caller would and nothing more, so
    // that the figure is the scanner's; counting and checking is a second scan.
    // Throughput by processor time, which other work on the machine does not
    // inflate as it does the wall-clock time.
    TTokenTaker taker;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    ScanText(highlighter, text, taker);
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

    TScanCounter counter(uses);
    ScanText(highlighter, text, counter);
    // The sum ties the timed scan to the output, so that no call in it is
    // dropped, and shows that scanning again gives the same tokens.
    const bool repeatable = taker.Sum() == counter.Sum();
    const bool sound = counter.Coverage().Ok() && repeatable;

    out << "lines " << counter.Lines() << '\n';
    out << "tokens " << counter.Tokens() << '\n';
    out << "bytes " << static_cast<std::int64_t>(text.size()) << '\n';
    for (const TStyleUse& use : uses)
        out << "style " << use.Bytes << ' ' << StyleFields(use.Style) << ' ' << use.Label << '\n';
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    out << "scan " << Fixed(cpuSeconds * 1000, 1) << " ms CPU, " << Fixed(wall.count() * 1000, 1)
        << " ms wall, " << Fixed(cpuSeconds > 0 ? megabytes / cpuSeconds : 0.0, 1) << " MB/s\n";
    out << "coverage "
        << (sound                      ? std::string("ok")
            : !counter.Coverage().Ok() ? counter.Coverage().Failure()
                                       : std::string("a second scan gave other tokens"))
        << '\n';
    return sound;
}

} // namespace quorvel
