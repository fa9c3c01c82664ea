#pragma once

#include "buffer_change.h"

namespace quorvel {

/// What changed in the editor since the last notice, gathered over one
/// operation and told once at its end: the buffer's changes and the editor's own.
struct TEditorChange : TBufferChange {
    /// The caret or the selection moved, or the selection mode changed.
    bool caretMoved = false;
    /// The top line or the page size changed.
    bool viewChanged = false;

    bool Any() const {
        return HasLines() || lineCountChanged || caretMoved || statusChanged || viewChanged ||
               highlighterChanged || bookmarksChanged || lineMarksChanged;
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
