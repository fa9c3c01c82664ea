#pragma once

#include <cstdint>

namespace quorvel {

/// What changed in the editor since the last notice, gathered over one
/// operation and told once at its end.
struct TEditorChange {
    /// Lines whose text or stored highlighter state changed, to repaint
    /// (`firstLine` > `lastLine` when none). When `lineCountChanged`, every
    /// line from `firstLine` on may have moved.
    std::int32_t firstLine = 1;
    std::int32_t lastLine = 0;
    bool lineCountChanged = false;
    /// The caret or the selection moved, or the selection mode changed.
    bool caretMoved = false;
    /// Insert mode, read-only, modified flag, undo or redo state changed.
    bool statusChanged = false;
    /// The top line or the page size changed.
    bool viewChanged = false;
    /// The highlighter changed its rules or was attached: re-measure, repaint all.
    bool highlighterChanged = false;
    /// Bookmarks were set, moved or removed.
    bool bookmarksChanged = false;
    /// Line marks were set, moved or removed.
    bool lineMarksChanged = false;

    bool HasLines() const { return firstLine <= lastLine; }
    bool Any() const {
        return HasLines() || lineCountChanged || caretMoved || statusChanged || viewChanged ||
               highlighterChanged || bookmarksChanged || lineMarksChanged;
    }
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
};

/// Told after each editor operation that changed something.
class TEditorListener {
public:
    virtual void EditorChanged(const TEditorChange& change) = 0;

protected:
    ~TEditorListener() = default;
};

} // namespace quorvel
