/*
 * Computes where the caret goes for character, word, line and page moves, and moves or scrolls the
 * view. The const ...Of functions only return positions. MovePage and ScrollBy change topLine_ and
 * the caret, and set pending_ flags directly or through MoveCaretTo and SetCaretAndAnchor.
 * Vertical moves keep the display column by going through DisplayColumn and then ByteColumn. Word
 * moves sort the bytes of one line into blank, word and other.
 */
#include "editor_engine.h"

#include <algorithm>

namespace quorvel {

TTextPos TEditorEngine::CharLeftOf(TTextPos pos) const {
    // At column 0 the move wraps to the end of the previous line; at {0, 0} the position is
    // returned unchanged.
    if (pos.column > 0)
        --pos.column;
    else if (pos.line > 0)
        pos = {pos.line - 1, LineLength(pos.line - 1)};
    return pos;
}

TTextPos TEditorEngine::CharRightOf(TTextPos pos) const {
    // With caretPastEndOfLine the column simply grows here. Otherwise, at the line end it wraps to
    // the next line's start, and on the last line it stays put.
    if (options_.caretPastEndOfLine || pos.column < LineLength(pos.line))
        ++pos.column;
    else if (pos.line < LastLine())
        pos = {pos.line + 1, 0};
    return pos;
}

TTextPos TEditorEngine::LinesAway(TTextPos pos, std::int32_t lines) const {
    // The caret keeps its display column, so it stays above tabs as it passes them.
    const TDisplayColumn display = DisplayColumn(pos);
    // The max with 0 keeps clamp's bounds ordered even when LastLine() is below zero.
    pos.line = std::clamp(pos.line + lines, 0, std::max(0, LastLine()));
    pos.column = ByteColumn(pos.line, display).Value();
    return pos;
}

TTextPos TEditorEngine::PageTopOf(TTextPos pos) const {
    return LinesAway(pos, topLine_ - pos.line);
}

TTextPos TEditorEngine::PageBottomOf(TTextPos pos) const {
    return LinesAway(pos, std::min(topLine_ + linesInWindow_ - 1, LastLine()) - pos.line);
}

TTextPos TEditorEngine::TextEnd() const {
    return {std::max(0, LastLine()), LineLength(LastLine())};
}

void TEditorEngine::MovePage(std::int32_t pages) {
    const std::int32_t lines = pages * linesInWindow_;
    // The new caret is taken from the old caret before topLine_ moves; the top then moves by the
    // same count, clamped.
    const TTextPos pos = LinesAway(caret_, lines);
    topLine_ = std::clamp(topLine_ + lines, 0, std::max(0, LastLine()));
    pending_.viewChanged = true;
    MoveCaretTo(pos);
}

void TEditorEngine::ScrollBy(std::int32_t lines) {
    SetTopLine(topLine_ + lines);
    TTextPos pos = caret_;
    // Pulls the caret back inside the window after the scroll. Its column is then rebuilt from its
    // old display column.
    if (pos.line < topLine_)
        pos.line = topLine_;
    else if (pos.line >= topLine_ + linesInWindow_)
        pos.line = topLine_ + linesInWindow_ - 1;
    if (pos != caret_) {
        pos.column = ByteColumn(pos.line, DisplayColumn(caret_)).Value();
        pos = ClampCaret(pos);
        SetCaretAndAnchor(pos, pos);
    }
    BreakUndoGroup();
}

namespace {
enum class TCharClass { Blank, Word, Other };

TCharClass ClassOf(char ch, const TCharSet& word) {
    if (ch == ' ' || ch == '\t')
        return TCharClass::Blank;
    return word.Contains(ch) ? TCharClass::Word : TCharClass::Other;
}
} // namespace

TTextPos TEditorEngine::WordRightOf(TTextPos pos) const {
    pos = ClampCaret(pos);
    const std::int32_t length = LineLength(pos.line);
    // At or past the line end, the move goes to the next line's start; on the last line it stops
    // at the line end.
    if (pos.column >= length) {
        if (pos.line < LastLine())
            return {pos.line + 1, 0};
        return {pos.line, length};
    }
    const std::string_view text = Document().Line(pos.line);
    const TCharSet word = WordCharsAt(pos.line);
    const auto classOf = [&](std::int32_t i) {
        return ClassOf(text[static_cast<std::size_t>(i)], word);
    };
    std::int32_t column = pos.column;
    const TCharClass start = classOf(column);
    // A non-blank start skips its whole run of one class, then any blanks. In "foo  bar", column 0
    // goes to 5; column 3 (a blank) goes to 5.
    if (start != TCharClass::Blank)
        while (column < length && classOf(column) == start)
            ++column;
    while (column < length && classOf(column) == TCharClass::Blank)
        ++column;
    return {pos.line, column};
}

TTextPos TEditorEngine::WordLeftOf(TTextPos pos) const {
    pos = ClampCaret(pos);
    const std::int32_t length = LineLength(pos.line);
    // A caret past the line end first snaps back to the line end.
    if (pos.column > length)
        return {pos.line, length};
    if (pos.column == 0) {
        if (pos.line > 0)
            return {pos.line - 1, LineLength(pos.line - 1)};
        return pos;
    }
    const std::string_view text = Document().Line(pos.line);
    const TCharSet word = WordCharsAt(pos.line);
    const auto classOf = [&](std::int32_t i) {
        return ClassOf(text[static_cast<std::size_t>(i)], word);
    };
    std::int32_t column = pos.column;
    // Skips blanks, then one run of a single class. In "foo  bar", column 8 goes to 5, and column
    // 5 goes to 0.
    while (column > 0 && classOf(column - 1) == TCharClass::Blank)
        --column;
    if (column > 0) {
        const TCharClass start = classOf(column - 1);
        while (column > 0 && classOf(column - 1) == start)
            --column;
    }
    return {pos.line, column};
}

} // namespace quorvel
