#include "line_scan.h"

#include "line_walk.h"
#include "resumed_scan.h"

#include <algorithm>

namespace quorvel {

void ScanAllLines(TDocument& document, TCustomHighlighter& highlighter) {
    const std::int32_t unknownFrom = BeginScanOfAllLines(document, highlighter);
    if (document.Count() == 0 || highlighter.LinesEndInResetState())
        return;
    ScanOnFrom(document, highlighter, unknownFrom, document.Count());
    // The last line too: attaching hands a highlighter every line, and one
    // that keeps something per line (a count, a cache) sees them all.
    const std::int32_t last = document.Count() - 1;
    StateAfterLine(highlighter, document.State(last), last, document.Line(last));
}

std::int32_t BeginScanOfAllLines(TDocument& document, TCustomHighlighter& highlighter) {
    const TRangeState first = FirstLineState(highlighter);
    if (highlighter.LinesEndInResetState()) {
        document.SetAllStates(first);
        return document.Count();
    }
    if (document.Count() == 0)
        return 0;
    document.SetState(0, first);
    return 1;
}

std::int32_t ScanOnFrom(TDocument& document, TCustomHighlighter& highlighter,
                        std::int32_t unknownFrom, std::int32_t lines, TScanPoints* points) {
    const std::int32_t end = unknownFrom + std::min(lines, document.Count() - unknownFrom);
    if (unknownFrom >= end)
        return unknownFrom;
    TRangeState state = document.State(unknownFrom - 1);
    for (std::int32_t k = unknownFrom; k < end; ++k) {
        state = ScanLineToEnd(highlighter, points, k - 1, document.Version(), document.Line(k - 1),
                              state);
        document.SetState(k, state);
    }
    return end;
}

TLineRange RescanLines(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                       std::int32_t last, std::int32_t* unknownFrom, TScanPoints* points) {
    TLineRange changed;
    const std::int32_t lastLine = document.Count() - 1;
    // The last line's scan decides no stored state.
    if (first >= lastLine)
        return changed;
    TRangeState state = ScanLineToEnd(highlighter, points, first, document.Version(),
                                      document.Line(first), document.State(first));
    for (std::int32_t k = first + 1; k <= lastLine; ++k) {
        if (unknownFrom != nullptr && k >= *unknownFrom) {
            // The unfinished scan of all lines takes it from here.
            document.SetState(k, state);
            changed.first = changed.Empty() ? k : changed.first;
            changed.last = k;
            *unknownFrom = k + 1;
            break;
        }
        // The stop rule: equal states at a line's start mean equal scans from
        // there on, unless the line itself was changed.
        if (state == document.State(k) && k > last)
            break;
        if (state != document.State(k)) {
            document.SetState(k, state);
            if (changed.Empty())
                changed.first = k;
            changed.last = k;
        }
        state = ScanLineToEnd(highlighter, points, k, document.Version(), document.Line(k), state);
    }
    return changed;
}

namespace {

/// Where every line starts in the reset state: the changed lines that do
/// not hold it yet, new ones, take it.
TLineRange ResetNewLines(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                         std::int32_t last) {
    const TRangeState reset = FirstLineState(highlighter);
    TLineRange changed;
    for (std::int32_t k = std::max(first, 0); k <= std::min(last, document.Count() - 1); ++k) {
        if (document.State(k) == reset)
            continue;
        document.SetState(k, reset);
        changed.first = changed.Empty() ? k : changed.first;
        changed.last = k;
    }
    return changed;
}

} // namespace

TLineRange UpdateStates(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                        std::int32_t last, bool lineCountChanged, std::int32_t* unknownFrom,
                        TScanPoints* points) {
    if (document.Count() == 0)
        return {};
    if (highlighter.LinesEndInResetState())
        return ResetNewLines(document, highlighter, first, last);
    if (!lineCountChanged)
        return RescanLines(document, highlighter, first, last, unknownFrom, points);
    if (first == 0) {
        const TRangeState start = FirstLineState(highlighter);
        const bool firstChanged = document.State(0) != start;
        document.SetState(0, start);
        TLineRange changed = RescanLines(document, highlighter, 0, last, unknownFrom, points);
        if (firstChanged)
            changed = {0, changed.Empty() ? 0 : changed.last};
        return changed;
    }
    const std::int32_t from = first > document.Count() ? document.Count() - 1 : first - 1;
    return RescanLines(document, highlighter, from, last, unknownFrom, points);
}

} // namespace quorvel
