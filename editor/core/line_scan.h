#pragma once

#include "custom_highlighter.h"
#include "document.h"
#include "text_pos.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

/// A run of lines, `first` to `last` inclusive; empty when `first` > `last`.
struct TLineRange {
    std::int32_t first = 1;
    std::int32_t last = 0;

    bool Empty() const { return first > last; }
};

/// Scans every line from the root state and stores each line's start state.
void ScanAllLines(TDocument& document, TCustomHighlighter& highlighter);

/// Rescans after lines `first` to `last` changed in place (text edited, or
/// new lines that hold `UnscannedState`): each of them is scanned, and the
/// following lines until one whose stored start state is unchanged. The
/// highlighter must already hold the start state of `first`. Returns the lines
/// whose stored state changed.
TLineRange RescanLines(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                       std::int32_t last);

/// Brings the stored states up to date after lines `first` to `last` changed
/// (`last` < `first` when lines were only deleted at `first`). Returns the
/// lines whose stored state changed.
TLineRange UpdateStates(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                        std::int32_t last, bool lineCountChanged);

/// The token under a place, as the highlighter reports it.
struct TTokenAtPos {
    TTokenAttributes* style = nullptr;
    std::int32_t kind = 0;
    std::int32_t start = 0;
    std::string text;
};

/// The token that covers `pos` (none past the end of the line or of the document).
std::optional<TTokenAtPos> TokenAt(const TDocument& document, TCustomHighlighter& highlighter,
                                   TTextPos pos);

} // namespace quorvel
