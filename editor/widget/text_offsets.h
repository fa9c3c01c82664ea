#pragma once

#include "editor/core/editor_engine.h"

#include <cstdint>
#include <vector>

namespace quorvel {

/// Character offsets into the document as one text, the lines joined by one
/// line feed each (one character per byte), as assistive technology reads it.
/// Nothing is counted until an offset is asked for. Then the starts of whole
/// blocks of lines are counted once and kept, so a place far down costs one
/// walk over the lines before it and a few words of memory, and later ones
/// only the lines of their own block. An edit forgets only the blocks from
/// its first changed line on.
class TTextOffsets {
public:
    /// The document changed from `line` on; later starts are counted again when asked.
    void Forget(std::int32_t line);

    std::int64_t Offset(const TLines& lines, TTextPos pos);
    /// The place at an offset; offsets outside the text give its start or end.
    TTextPos Position(const TLines& lines, std::int64_t offset);
    std::int64_t Length(const TLines& lines);

    /// Lines per block.
    static constexpr std::int32_t kBlockLines = 1024;

private:
    std::int64_t LineStart(const TLines& lines, std::int32_t line);

    // blockStarts_[b]: offset of line b * kBlockLines, known for the first blocks.
    std::vector<std::int64_t> blockStarts_;
};

} // namespace quorvel
