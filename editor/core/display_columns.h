#pragma once

#include "columns.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel {

/// Display columns (tabs expanded) of long lines, counted once and kept: the
/// display column at every `kStep`-th byte, counted on demand only as far as a
/// question reaches. A key on a line of millions of bytes then costs a look-up
/// and a few thousand bytes instead of a walk from the line's start. Short
/// lines are counted directly and keep nothing.
class TDisplayColumns {
public:
    static constexpr std::size_t kStep = 4096;

    /// A line of the document as it is now: its index, the document's
    /// version (changed by every edit) and its text.
    struct TLine {
        std::int32_t index = 0;
        std::uint64_t version = 0;
        std::string_view text;
    };

    /// The display column before the byte `byteColumn`; past the end, each
    /// missing byte counts as one blank.
    TDisplayColumn DisplayColumn(const TLine& line, TByteColumn byteColumn);
    /// The byte column of the character that covers `displayColumn`; past the
    /// end, columns count on as blanks.
    TByteColumn ByteColumn(const TLine& line, TDisplayColumn displayColumn);

    /// Tabs now run to multiples of `tabWidth`: everything kept is forgotten.
    void SetTabWidth(std::int32_t tabWidth);
    /// Line `line` changed from byte `fromByte` on and no line was added or
    /// removed, which brought the document from `version` - 1 to `version`:
    /// what was counted before that byte, and for every other line, stays.
    void LineEdited(std::int32_t line, std::int32_t fromByte, std::uint64_t version);

private:
    struct TEntry {
        std::int32_t line = -1;
        std::uint64_t version = 0;
        /// checkpoints[k]: the display column before byte k * kStep.
        std::vector<TDisplayColumn> checkpoints;
    };

    /// The kept counts of `line`, started afresh when there are none.
    TEntry& EntryFor(const TLine& line);
    /// Counts checkpoints of `entry` up to the one for byte `byte`.
    void CountUpTo(TEntry& entry, std::string_view text, std::size_t byte) const;

    std::int32_t tabWidth_ = 8;
    /// A few lines, since several long lines may be on screen at once.
    std::array<TEntry, 4> entries_;
    std::size_t nextVictim_ = 0;
};

} // namespace quorvel
