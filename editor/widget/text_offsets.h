#pragma once

#include "core/editor_engine.h"

#include <cstdint>
#include <vector>

namespace quorvel {

/// Character offsets into the document as one text, the lines joined by one
/// line feed each (one character per byte), as assistive technology reads it.
/// Line starts are counted once and kept: an edit forgets only those from its
/// first changed line on, so following the caret costs no walk over the
/// whole document.
class TTextOffsets {
public:
    /// The document changed from `line` on; later starts are counted again when asked.
    void Forget(std::int32_t line);

    std::int64_t Offset(const TLines& lines, TTextPos pos);
    /// The place at an offset; offsets outside the text give its start or end.
    TTextPos Position(const TLines& lines, std::int64_t offset);
    std::int64_t Length(const TLines& lines);

private:
    std::int64_t LineStart(const TLines& lines, std::int32_t line);

    std::vector<std::int64_t> starts_; // starts_[i]: offset of line i, known for the first lines
};

} // namespace quorvel
