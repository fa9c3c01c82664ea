#pragma once

#include "custom_highlighter.h"
#include "document.h"
#include "scan_points.h"

#include <cstdint>

namespace quorvel {

/// A run of lines, `first` to `last` inclusive; empty when `first` > `last`.
struct TLineRange {
    std::int32_t first = 1;
    std::int32_t last = 0;

    bool Empty() const { return first > last; }
};

/// Scans every line from the root state and stores each line's start state.
void ScanAllLines(TDocument& document, TCustomHighlighter& highlighter);

/// Begins a scan of every line that `ScanOnFrom` continues: the first line's
/// state is stored, or every line's where the highlighter knows them all
/// without scanning. Returns the first line whose start state is not known.
std::int32_t BeginScanOfAllLines(TDocument& document, TCustomHighlighter& highlighter);

/// Goes on with a scan begun by `BeginScanOfAllLines`: scans from line
/// `unknownFrom` - 1 (whose state is known) until `lines` more start states
/// are stored or the document ends. Returns the first line still unknown.
/// Long lines keep their points in `points`.
std::int32_t ScanOnFrom(TDocument& document, TCustomHighlighter& highlighter,
                        std::int32_t unknownFrom, std::int32_t lines,
                        TScanPoints* points = nullptr);

/// Rescans after lines `first` to `last` changed in place (text edited, or
/// new lines that hold `UnscannedState`): each of them is scanned, and the
/// following lines until one whose stored start state is unchanged, from
/// the stored start state of `first`. Returns the lines
/// whose stored state changed. With `unknownFrom`, the first line whose stored
/// state is not known yet while a scan of all lines is unfinished, the rescan
/// does not run into those lines: it stores the state of that line and moves
/// `unknownFrom` on by one. Long lines are scanned from their points in
/// `points`, and a changed one only up to where it meets its scan from
/// before the change.
TLineRange RescanLines(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                       std::int32_t last, std::int32_t* unknownFrom = nullptr,
                       TScanPoints* points = nullptr);

/// Brings the stored states up to date after lines `first` to `last` changed
/// (`last` < `first` when lines were only deleted at `first`). Returns the
/// lines whose stored state changed. Where every line ends in the reset
/// state whatever its text, nothing is scanned: new lines take that state.
TLineRange UpdateStates(TDocument& document, TCustomHighlighter& highlighter, std::int32_t first,
                        std::int32_t last, bool lineCountChanged,
                        std::int32_t* unknownFrom = nullptr, TScanPoints* points = nullptr);

} // namespace quorvel
