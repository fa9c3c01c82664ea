// Rules and text from the fuzzer's bytes: rules generated as markup, the
// built-in AVR rules, or raw bytes as markup; then every line of the text is
// scanned as the editor scans and paints, and everything the editor relies on
// is checked. The rules are also written, read back into a second
// highlighter and must scan alike.

#include "editor/core/text_walk.h"
#include "editor/core/token_coverage.h"
#include "highlighter/rule_highlighter.h"
#include "rule_markup_generator.h"
#include "rules/avr_rules.h"
#include "tests/support/entry_scan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "rules_scan_fuzz: %s\n", what.c_str());
    std::abort();
}

bool Load(TRuleHighlighter& highlighter, const std::string& markup) {
    try {
        highlighter.SetSyntax(markup);
    } catch (const ERuleMarkupError&) {
        return false;
    }
    return true;
}

/// One token as the editor sees it; styles are compared by their values, so
/// that two highlighters with equal rules give equal tokens.
struct TSeenToken {
    std::int32_t Start;
    std::size_t Length;
    TColor Foreground;
    TColor Background;
    std::uint8_t Style;

    bool operator==(const TSeenToken&) const = default;
};

struct TSeenLine {
    TRangeState State;
    std::string RangeName;
    std::vector<TSeenToken> Tokens;
};

/// Records every line of the editor's first scan and checks coverage.
class TScanRecorder {
public:
    void BeginLine(std::int32_t index, std::string_view line, TRangeState state) {
        coverage_.BeginLine(index, line);
        lines_.push_back({state, static_cast<const TRuleRange*>(state)->Name, {}});
        texts_.push_back(line);
    }
    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        coverage_.Token(start, text);
        if (style == nullptr)
            Fault("a token without style");
        lines_.back().Tokens.push_back(
            {start, text.size(), style->Foreground(), style->Background(), style->Style().Bits()});
        // A line has at most one token per character, or the single empty one.
        if (lines_.back().Tokens.size() > texts_.back().size() + 1)
            Fault("a line does not end");
    }
    void EndLine() {
        coverage_.EndLine();
        if (!coverage_.Ok())
            Fault(coverage_.Failure());
    }

    const std::vector<TSeenLine>& Lines() const { return lines_; }
    const std::vector<std::string_view>& Texts() const { return texts_; }

private:
    TTokenCoverage coverage_;
    std::vector<TSeenLine> lines_;
    std::vector<std::string_view> texts_;
};

/// Paints line `i` again from its stored state, as the editor does at any
/// time, and returns its tokens.
std::vector<TSeenToken> Repaint(TCustomHighlighter& highlighter, TRangeState state,
                                std::string_view line, std::int32_t index) {
    std::vector<TSeenToken> tokens;
    ScanLine(highlighter, state, index, line, [&](const TWalkedToken<TCustomHighlighter>& token) {
        const TTokenAttributes* style = token.Style();
        for (std::int32_t role = 0; role <= 4; ++role)
            if (highlighter.DefaultStyleIn(token.StateAfter(), static_cast<TStyleRole>(role)) ==
                nullptr)
                Fault("no default style while painting");
        (void)highlighter.WordCharsIn(token.StateAfter());
        tokens.push_back({token.Start(), token.Text().size(), style->Foreground(),
                          style->Background(), style->Style().Bits()});
        if (tokens.size() > line.size() + 1)
            Fault("a repainted line does not end");
    });
    return tokens;
}

/// A scan that goes on from a boundary of the line, with the range in force
/// there, cuts the tokens that a scan from the line's start cuts from there.
void CheckResumedScans(TRuleHighlighter& highlighter, const TRuleRange& start,
                       std::string_view line, std::size_t index) {
    const std::vector<TCutToken> whole = ScanByLine(highlighter, start, line);
    // Some boundaries spread over the line: enough to meet every kind.
    const std::size_t step = whole.size() / 16 + 1;
    for (std::size_t i = 1; i + 1 < whole.size(); i += step) {
        const TScanPoint point{whole[i].Begin, whole[i - 1].RangeAfter};
        if (ScanResumedAt(highlighter, start, line, point) !=
            std::vector<TCutToken>(whole.begin() + static_cast<std::ptrdiff_t>(i), whole.end()))
            Fault("a scan from byte " + std::to_string(point.byte) + " of line " +
                  std::to_string(index) + " cut other tokens");
    }
}

/// Scans `text` as the editor does when it attaches the highlighter, checks
/// every line, paints each line again from its stored state, and returns what
/// the first scan saw.
std::vector<TSeenLine> CheckedScan(TRuleHighlighter& highlighter, std::string_view text) {
    const std::vector<const TRuleRange*> all = AllRanges(highlighter.RootRange());
    const std::set<TRangeState> ranges(all.begin(), all.end());

    TScanRecorder recorder;
    const TRangeState end = ScanText(highlighter, text, recorder);
    if (ranges.count(end) == 0)
        Fault("the end state is no range of the tree");
    const auto& lines = recorder.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (ranges.count(lines[i].State) == 0)
            Fault("a line state is no range of the tree");
        const auto index = static_cast<std::int32_t>(i);
        if (Repaint(highlighter, lines[i].State, recorder.Texts()[i], index) != lines[i].Tokens)
            Fault("the same line and state gave other tokens, line " + std::to_string(i));
        const auto& start = *static_cast<const TRuleRange*>(lines[i].State);
        if (ScanByLine(highlighter, start, recorder.Texts()[i]) !=
            ScanByEntries(start, recorder.Texts()[i]))
            Fault("the line scan and the entries cut line " + std::to_string(i) + " apart");
        CheckResumedScans(highlighter, start, recorder.Texts()[i], i);
    }
    (void)highlighter.WordCharsIn(end);
    return lines;
}

bool SameScan(const std::vector<TSeenLine>& a, const std::vector<TSeenLine>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].RangeName != b[i].RangeName || a[i].Tokens != b[i].Tokens)
            return false;
    return true;
}

/// Once written and read back, rules are stable: writing and reading them
/// again changes neither the markup nor a single token.
void CheckStoreAndRestore(const TRuleHighlighter& highlighter, std::string_view text) {
    TRuleHighlighter restored;
    if (!Load(restored, highlighter.Syntax()))
        Fault("the written rules do not load");
    TRuleHighlighter again;
    if (!Load(again, restored.Syntax()))
        Fault("the rewritten rules do not load");
    if (again.Syntax() != restored.Syntax())
        Fault("a second store and restore changed the markup");
    if (!SameScan(CheckedScan(restored, text), CheckedScan(again, text)))
        Fault("a second store and restore changed the tokens");
}

/// The built-in rules, loaded once: the scan does not change rules, and
/// loading them for every input would take most of the fuzzer's time.
TRuleHighlighter& AvrHighlighter() {
    static TRuleHighlighter highlighter;
    static const bool loaded = Load(highlighter, std::string(AvrRuleMarkup()));
    if (!loaded)
        Fault("the built-in rules do not load");
    return highlighter;
}

} // namespace
} // namespace quorvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int source = provider.ConsumeIntegralInRange<int>(0, 2);
    if (source == 1) {
        quorvel::CheckedScan(quorvel::AvrHighlighter(), provider.ConsumeRemainingBytesAsString());
        return 0;
    }
    const std::string markup = source == 0 ? quorvel::GenerateRuleMarkup(provider)
                                           : provider.ConsumeRandomLengthString(4096);
    quorvel::TRuleHighlighter highlighter;
    if (!quorvel::Load(highlighter, markup)) {
        if (source == 0)
            quorvel::Fault("well-formed markup does not load:\n" + markup);
        return 0;
    }
    const std::string text = provider.ConsumeRemainingBytesAsString();
    quorvel::CheckedScan(highlighter, text);
    quorvel::CheckStoreAndRestore(highlighter, text);
    return 0;
}
