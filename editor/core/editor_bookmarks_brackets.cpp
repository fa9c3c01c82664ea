/*
 * Moves the caret to a numbered bookmark or to the bracket paired with the one at the caret, and
 * sets or clears the bookmark on the caret's line; each jump sets caret and anchor to one place
 * and then breaks the undo group.
 */
#include "editor_engine.h"

namespace quorvel {

void TEditorEngine::SetMarker(int index) {
    const TTextPos place = ClampCaret(caret_);
    const std::optional<TTextPos> mark = Bookmarks().At(index);
    // Setting a bookmark again on its own line takes it away.
    if (mark && mark->line == place.line)
        buffer_.RemoveBookmark(index);
    else
        buffer_.SetBookmark(index, place);
}

void TEditorEngine::GotoMarker(int index) {
    const std::optional<TTextPos> mark = Bookmarks().At(index);
    if (!mark)
        return;
    const TTextPos pos = ClampCaret(*mark);
    SetCaretAndAnchor(pos, pos);
    BreakUndoGroup();
}

void TEditorEngine::MatchBracket() {
    // The callback lets the search have highlighter states counted through whatever line it
    // reaches.
    const std::optional<TTextPos> partner =
        MatchingBracket(Document(), Highlighter(), ClampToText(caret_),
                        [this](std::int32_t line) { buffer_.KnowStatesThrough(line); });
    if (!partner)
        return;
    SetCaretAndAnchor(*partner, *partner);
    BreakUndoGroup();
}

} // namespace quorvel
