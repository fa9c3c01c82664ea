#pragma once

#include "columns.h"
#include "scan_point.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvel {

/// Resume points of long lines: token boundaries with the state in force
/// there, taken while a line is scanned, so that a later scan of the line
/// goes on from the nearest one before the bytes it needs instead of from
/// the line's start.
///
/// A point rests on the line's start state, which decides the case map, and
/// on the bytes before it and its own: every token is cut by reading its own
/// bytes and the one behind it, no further. An edit keeps the points before
/// its first byte. Those behind the edit move with their bytes and wait: a
/// scan that meets one, the same byte in the same state, cuts from there on
/// the tokens that were cut before the edit, up to the same state at the
/// line's end.
class TScanPoints {
public:
    /// Lines shorter than this are scanned whole and keep nothing.
    static constexpr std::size_t kLongLine = 64 * 1024;
    /// Bytes between two kept points.
    static constexpr std::int32_t kSpacing = 16 * 1024;

    /// A line of the document as it is now: its index, the document's
    /// version (changed by every edit), its text and its start state.
    struct TLine {
        std::int32_t index = 0;
        std::uint64_t version = 0;
        std::string_view text;
        TRangeState start = nullptr;
    };

    class TRecorder;

    /// Where a scan of `line` that needs its tokens from `byte` on begins:
    /// the last kept point at or before it, or the line's start.
    TScanPoint Before(const TLine& line, TByteColumn byte);
    /// Takes points while `line` is scanned from a place that `Before` gave.
    TRecorder Recorder(const TLine& line);

    /// Line `line` had the bytes `fromByte` to `fromByte` + `removed`
    /// replaced by `inserted` bytes, and no line was added or removed, which
    /// brought the document from `version` - 1 to `version`.
    void LineEdited(std::int32_t line, std::int32_t fromByte, std::int32_t removed,
                    std::int32_t inserted, std::uint64_t version);
    /// The highlighter or its rules changed: nothing kept holds.
    void Clear();

private:
    struct TEntry {
        std::int32_t line = -1;
        std::uint64_t version = 0;
        TRangeState start = nullptr;
        /// Points that hold, by byte.
        std::vector<TScanPoint> points;
        /// Points from before the last edits, moved with their bytes, by byte.
        std::vector<TScanPoint> waiting;
        /// The state after the line's end as the last whole scan found it;
        /// none when unknown.
        TRangeState end = nullptr;
    };

    /// The kept points of `line`, started afresh when there are none.
    TEntry& EntryFor(const TLine& line);

    /// A few lines, since several long lines may be on screen at once.
    std::array<TEntry, 4> entries_;
    std::size_t nextVictim_ = 0;
};

class TScanPoints::TRecorder {
public:
    /// The scan passed the boundary `point`: the point behind a token.
    void Passed(TScanPoint point) {
        if (point.byte >= nextCheck_)
            Take(point);
    }
    /// The scan met a point from before an edit: the rest of the line is
    /// cut as it was, and it ends in `End`.
    bool Rejoined() const { return rejoined_; }
    TRangeState End() const { return entry_->end; }
    /// The scan reached the line's end, where `state` was in force after
    /// the end-of-line step.
    void Finished(TRangeState state);

private:
    friend class TScanPoints;

    void Take(TScanPoint point);
    /// Where `Take` has something to do next.
    void PlanNextCheck();

    TEntry* entry_ = nullptr; // none for a short line
    std::int32_t lineEnd_ = 0;
    std::int32_t nextCheck_ = std::numeric_limits<std::int32_t>::max();
    bool rejoined_ = false;
};

} // namespace quorvel
