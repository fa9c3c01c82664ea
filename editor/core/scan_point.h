#pragma once

#include <cstdint>

namespace quorvel {

/// The state an editor stores per line and hands back to the highlighter. It
/// is opaque to the editor and compared by identity only.
using TRangeState = const void*;

/// A place inside a line where a scan can go on instead of starting over: a
/// token boundary, as a byte of the line, and the state in force there (that
/// after the token which ends at the byte).
struct TScanPoint {
    std::int32_t byte = 0;
    TRangeState state = nullptr;

    friend bool operator==(const TScanPoint&, const TScanPoint&) = default;
};

} // namespace quorvel
