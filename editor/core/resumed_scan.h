#pragma once

#include "custom_highlighter.h"
#include "scan_points.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

/// Scans `text`, line `index` of document version `version`, which starts
/// in `start`, to its end, and returns the state in which the next line
/// starts. With `points`, a long line goes on from its last kept point and
/// keeps points on; where it meets a point from before an edit, the rest of
/// the line is known and is not scanned.
TRangeState ScanLineToEnd(TCustomHighlighter& highlighter, TScanPoints* points, std::int32_t index,
                          std::uint64_t version, std::string_view text, TRangeState start);

} // namespace quorvel
