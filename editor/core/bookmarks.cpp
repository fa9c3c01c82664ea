/*
 * Moves bookmarks with line edits: inserted lines push later marks down, and deleted lines remove
 * the marks on them and pull later marks up.
 */
#include "bookmarks.h"

namespace quorvel {

bool TBookmarks::OnLine(std::int32_t line) const {
    for (const auto& mark : marks_)
        if (mark && mark->line == line)
            return true;
    return false;
}

void TBookmarks::LinesInserted(std::int32_t first, std::int32_t count) {
    for (auto& mark : marks_)
        if (mark && mark->line >= first)
            mark->line += count;
}

bool TBookmarks::LinesDeleted(std::int32_t first, std::int32_t count) {
    bool changed = false;
    for (auto& mark : marks_) {
        if (!mark || mark->line < first)
            continue;
        if (mark->line < first + count)
            mark.reset();
        else
            mark->line -= count;
        changed = true;
    }
    return changed;
}

} // namespace quorvel
