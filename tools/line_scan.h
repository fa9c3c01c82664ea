#pragma once

#include "editor/core/custom_highlighter.h"
#include "editor/core/line_breaks.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

/// Scans the lines of `text` (cut as the editor cuts a loaded file) in the
/// order an editor uses when a highlighter is attached: reset the state, then
/// for each line note the state it starts in, start it and take its tokens up
/// to the line end. `visitor` is told
///   `BeginLine(index, line, stateAtStart)` before each line and
///   `Token(start, text, style)` for each token (style may be none) and
///   `EndLine()` after the line's end-of-line step,
/// and the state after the last line's end-of-line step is returned; for a
/// text without lines that is the reset state, in which a first line would
/// start. Given a highlighter of a final class, the calls go straight to it;
/// given the base class, they are made as an editor makes them.
template <class Highlighter, class Visitor>
TRangeState ScanText(Highlighter& highlighter, std::string_view text, Visitor& visitor) {
    highlighter.ResetRangeState();
    std::int32_t index = 0;
    SplitLines(text, [&](std::string_view line) {
        visitor.BeginLine(index, line, highlighter.GetRangeState());
        highlighter.StartLine(line, index);
        while (!highlighter.AtLineEnd()) {
            visitor.Token(highlighter.TokenStart(), highlighter.TokenText(),
                          highlighter.TokenStyle());
            highlighter.NextToken();
        }
        visitor.EndLine();
        ++index;
    });
    return highlighter.GetRangeState();
}

} // namespace quorvel
