#include "line_scan.h"

namespace quorvel {

void ScanAllLines(TDocument& document, TCustomHighlighter& highlighter) {
    highlighter.ResetRangeState();
    if (highlighter.LinesEndInResetState()) {
        document.SetAllStates(highlighter.GetRangeState());
        return;
    }
    const std::int32_t count = document.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        document.SetState(i, highlighter.GetRangeState());
        highlighter.StartLine(document.Line(i), i);
        highlighter.ScanToLineEnd();
    }
}

TLineRange RescanLines(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                       std::int32_t last) {
    TLineRange changed;
    const std::int32_t lastLine = document.Count() - 1;
    // The last line's scan decides no stored state.
    if (first >= lastLine)
        return changed;
    highlighter.StartLine(document.Line(first), first);
    highlighter.ScanToLineEnd();
    for (std::int32_t k = first + 1; k <= lastLine; ++k) {
        const TRangeState state = highlighter.GetRangeState();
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
        highlighter.StartLine(document.Line(k), k);
        highlighter.ScanToLineEnd();
    }
    return changed;
}

TLineRange UpdateStates(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                        std::int32_t last, bool lineCountChanged) {
    if (document.Count() == 0)
        return {};
    if (!lineCountChanged) {
        highlighter.SetRangeState(document.State(first));
        return RescanLines(document, highlighter, first, last);
    }
    if (first == 0) {
        highlighter.ResetRangeState();
        const bool firstChanged = document.State(0) != highlighter.GetRangeState();
        document.SetState(0, highlighter.GetRangeState());
        TLineRange changed = RescanLines(document, highlighter, 0, last);
        if (firstChanged)
            changed = {0, changed.Empty() ? 0 : changed.last};
        return changed;
    }
    const std::int32_t from = first > document.Count() ? document.Count() - 1 : first - 1;
    highlighter.SetRangeState(document.State(from));
    return RescanLines(document, highlighter, from, last);
}

std::optional<TTokenAtPos> TokenAt(const TDocument& document, TCustomHighlighter& highlighter,
                                   TTextPos pos) {
    if (pos.line < 0 || pos.line >= document.Count() || pos.column < 0)
        return std::nullopt;
    const std::string_view line = document.Line(pos.line);
    highlighter.SetRangeState(document.State(pos.line));
    highlighter.StartLine(line, pos.line + 1);
    while (!highlighter.AtLineEnd()) {
        const std::int32_t start = highlighter.TokenStart();
        const std::string_view text = highlighter.TokenText();
        if (pos.column >= start && pos.column < start + static_cast<std::int32_t>(text.size()))
            return TTokenAtPos{highlighter.TokenStyle(), highlighter.TokenKind(), start,
                               std::string(text)};
        highlighter.NextToken();
    }
    return std::nullopt;
}

} // namespace quorvel
