#pragma once

#include <cstdint>

namespace quorvel {

/// What changed in the text buffer since its last notice: the part of the
/// editor's change notice that the buffer knows of.
struct TBufferChange {
    /// Lines whose text or stored highlighter state changed, to repaint
    /// (`firstLine` > `lastLine` when none). When `lineCountChanged`, every
    /// line from `firstLine` on may have moved.
    std::int32_t firstLine = 1;
    std::int32_t lastLine = 0;
    bool lineCountChanged = false;
    /// Insert mode, read-only, modified flag, undo or redo state changed.
    bool statusChanged = false;
    /// The highlighter changed its rules or was attached: re-measure, repaint all.
    bool highlighterChanged = false;
    /// Bookmarks were set, moved or removed.
    bool bookmarksChanged = false;
    /// Line marks were set, moved or removed.
    bool lineMarksChanged = false;

    bool HasLines() const { return firstLine <= lastLine; }
    void AddLines(std::int32_t first, std::int32_t last) {
        if (first > last)
            return;
        if (!HasLines()) {
            firstLine = first;
            lastLine = last;
            return;
        }
        firstLine = first < firstLine ? first : firstLine;
        lastLine = last > lastLine ? last : lastLine;
    }
    /// Adds what `other` tells.
    void Merge(const TBufferChange& other) {
        AddLines(other.firstLine, other.lastLine);
        lineCountChanged = lineCountChanged || other.lineCountChanged;
        statusChanged = statusChanged || other.statusChanged;
        highlighterChanged = highlighterChanged || other.highlighterChanged;
        bookmarksChanged = bookmarksChanged || other.bookmarksChanged;
        lineMarksChanged = lineMarksChanged || other.lineMarksChanged;
    }
};

} // namespace quorvel
