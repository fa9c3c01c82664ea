#include "scan_stats.h"

#include "editor/core/text_walk.h"
#include "editor/core/token_coverage.h"
#include "highlighter/rule_highlighter.h"
#include "listing_text.h"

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

/// Counts the scan as it runs. A token only adds its bytes to the run of
/// tokens of one style it belongs to; a run goes to its style's tally when
/// the style changes, so finding the tally is paid per run, not per token.
class TScanCounter {
public:
    explicit TScanCounter(std::vector<TStyleUse>& uses) : uses_(uses) {}

    void BeginLine(std::int32_t index, std::string_view line, TRangeState /*state*/) {
        ++lines_;
        coverage_.BeginLine(index, line);
    }

    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        ++tokens_;
        coverage_.Token(start, text);
        if (style != runStyle_ || !inRun_)
            StartRun(style);
        runBytes_ += static_cast<std::int64_t>(text.size());
    }

    void EndLine() { coverage_.EndLine(); }

    /// Tallies the last run; call once after the scan.
    void Finish() { StartRun(nullptr); }

    const TTokenCoverage& Coverage() const { return coverage_; }
    std::int64_t Lines() const { return lines_; }
    std::int64_t Tokens() const { return tokens_; }

private:
    void StartRun(const TTokenAttributes* style) {
        if (inRun_) {
            const auto found =
                std::find_if(uses_.begin(), uses_.end(),
                             [this](const TStyleUse& use) { return use.Style == runStyle_; });
            if (found == uses_.end())
                uses_.push_back({runStyle_, runStyle_ != nullptr ? runStyle_->Name() : "(no style)",
                                 runBytes_});
            else
                found->Bytes += runBytes_;
        }
        inRun_ = true;
        runStyle_ = style;
        runBytes_ = 0;
    }

    std::vector<TStyleUse>& uses_;
    bool inRun_ = false;
    const TTokenAttributes* runStyle_ = nullptr;
    std::int64_t runBytes_ = 0;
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

    // One scan, counting and checking as it goes: the time is that of the
    // scan with its bookkeeping, as the whole command spends it. Throughput
    // by processor time, which other work on the machine does not inflate as
    // it does the wall-clock time.
    TScanCounter counter(uses);
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    ScanText(highlighter, text, counter);
    counter.Finish();
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    const bool sound = counter.Coverage().Ok();

    out << "lines " << counter.Lines() << '\n';
    out << "tokens " << counter.Tokens() << '\n';
    out << "bytes " << static_cast<std::int64_t>(text.size()) << '\n';
    for (const TStyleUse& use : uses)
        out << "style " << use.Bytes << ' ' << StyleFields(use.Style) << ' ' << use.Label << '\n';
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    out << "scan " << Fixed(cpuSeconds * 1000, 1) << " ms CPU, " << Fixed(wall.count() * 1000, 1)
        << " ms wall, " << Fixed(cpuSeconds > 0 ? megabytes / cpuSeconds : 0.0, 1) << " MB/s\n";
    out << "coverage " << (sound ? std::string("ok") : counter.Coverage().Failure()) << '\n';
    return sound;
}

} // namespace quorvel
