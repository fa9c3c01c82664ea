#pragma once

#include "custom_highlighter.h"
#include "line_breaks.h"
#include "line_walk.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

/// Walks the lines of `text` (cut as the editor cuts a loaded file) as an
/// editor does when a highlighter is attached: the first line from the reset
/// state, every further one from the state the line before ended in.
/// `visitor` is told
///   `BeginLine(index, line, stateAtStart)` before each line and
///   `Token(start, text, style)` for each token (style may be none) and
///   `EndLine()` after the line's end-of-line step,
/// and the state after the last line's end-of-line step is returned; for a
/// text without lines that is the reset state, in which a first line would
/// start.
template <class Highlighter, class Visitor>
TRangeState ScanText(Highlighter& highlighter, std::string_view text, Visitor& visitor) {
    TRangeState state = FirstLineState(highlighter);
    std::int32_t index = 0;
    SplitLines(text, [&](std::string_view line) {
        visitor.BeginLine(index, line, state);
        state =
            *ScanLine(highlighter, state, index, line, [&](const TWalkedToken<Highlighter>& token) {
                visitor.Token(token.Start(), token.Text(), token.Style());
            });
        visitor.EndLine();
        ++index;
    });
    return state;
}

} // namespace quorvel
