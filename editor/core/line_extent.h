#pragma once

#include "line_breaks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace quorvel {

/// How many lines file bytes make and how long the longest is, cut as loading
/// cuts them.
struct TLineExtent {
    std::size_t Lines = 0;
    std::size_t Longest = 0;
};

/// Lines and columns are counted in 32 bits, by the editor and the
/// highlighter alike: a text beyond this is refused, not miscounted.
inline constexpr auto kMaxLineExtent =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

inline TLineExtent MeasureLines(std::string_view bytes) {
    TLineExtent extent;
    SplitLines(bytes, [&](std::string_view line) {
        ++extent.Lines;
        extent.Longest = std::max(extent.Longest, line.size());
    });
    return extent;
}

} // namespace quorvel
