/*
 * Keeps notes pinned to their lines through edits: lookups scan every mark in order, and the two
 * edit hooks shift line numbers so each mark follows its text. Each hook reports true only when
 * some mark moved or went.
 */
#include "line_marks.h"

#include <algorithm>

namespace quorvel {

std::vector<const TLineMark*> TLineMarks::OnLine(std::int32_t line) const {
    std::vector<const TLineMark*> found;
    for (const TLineMark& mark : marks_)
        if (mark.line == line)
            found.push_back(&mark);
    return found;
}

std::int32_t TLineMarks::LineOf(int tag) const {
    const auto mark = std::find_if(marks_.begin(), marks_.end(),
                                   [tag](const TLineMark& m) { return m.tag == tag; });
    return mark == marks_.end() ? -1 : mark->line;
}

bool TLineMarks::LinesInserted(std::int32_t first, std::int32_t count) {
    bool moved = false;
    for (TLineMark& mark : marks_) {
        if (mark.line >= first) {
            mark.line += count;
            moved = true;
        }
    }
    return moved;
}

bool TLineMarks::LinesDeleted(std::int32_t first, std::int32_t count) {
    const auto before = marks_.size();
    std::erase_if(marks_, [&](const TLineMark& mark) {
        return mark.line >= first && mark.line < first + count;
    });
    bool changed = marks_.size() != before;
    for (TLineMark& mark : marks_) {
        if (mark.line >= first + count) {
            mark.line -= count;
            changed = true;
        }
    }
    return changed;
}

} // namespace quorvel
