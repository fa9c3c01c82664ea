/*
 * Converts between byte and display columns and keeps the caret, anchor and selection. Every
 * change to caret_ and anchor_ goes through SetCaretAndAnchor, which marks the old and new
 * selected lines for repainting and sets pending_.caretMoved. The public movers open a TOperation,
 * clamp positions, and end with BreakUndoGroup. Reading the selection follows selectionMode_:
 * column mode uses display columns on each line, line mode takes whole lines, and normal mode
 * takes the span from BlockBegin to BlockEnd.
 */
#include "editor_engine.h"
#include "tab_columns.h"

#include <algorithm>

namespace quorvel {

TDisplayColumn TEditorEngine::DisplayColumn(std::int32_t line, TByteColumn byteColumn) const {
    return buffer_.DisplayColumn(line, byteColumn, options_.tabWidth);
}

TByteColumn TEditorEngine::ByteColumn(std::int32_t line, TDisplayColumn displayColumn) const {
    return buffer_.ByteColumn(line, displayColumn, options_.tabWidth);
}

std::string TEditorEngine::ExpandTabs(std::string_view text) const {
    return quorvel::ExpandTabs(text, options_.tabWidth);
}

// ---- Caret and selection -----------------------------------------------------

void TEditorEngine::SetCaretAndAnchor(TTextPos caret, TTextPos anchor) {
    // Returning early when nothing changed keeps pending_ free of needless repaints and caret
    // notices.
    if (caret == caret_ && anchor == anchor_)
        return;
    // The old and the new selection both need repainting.
    NoteSelectionLines();
    caret_ = caret;
    anchor_ = anchor;
    NoteSelectionLines();
    pending_.caretMoved = true;
}

void TEditorEngine::NoteSelectionLines() {
    // Lines are marked only when a selection exists, from its upper line to its lower line.
    if (SelAvail())
        pending_.AddLines(std::min(anchor_.line, caret_.line), std::max(anchor_.line, caret_.line));
}

void TEditorEngine::MoveCaretTo(TTextPos pos, bool extendSelection) {
    TOperation operation(*this);
    const TTextPos caret = ClampCaret(pos);
    // Extending keeps the anchor, so the selection runs from it to the new caret; otherwise the
    // anchor follows the caret and the selection collapses.
    SetCaretAndAnchor(caret, extendSelection ? anchor_ : caret);
    BreakUndoGroup();
}

void TEditorEngine::SetSelection(TTextPos anchor, TTextPos caret) {
    TOperation operation(*this);
    SetCaretAndAnchor(ClampCaret(caret), ClampCaret(anchor));
    BreakUndoGroup();
}

void TEditorEngine::SelectWordAt(TTextPos pos) {
    TOperation operation(*this);
    pos = ClampToText(pos);
    const std::string_view text =
        Document().Count() ? Document().Line(pos.line) : std::string_view();
    const TCharSet word = WordCharsAt(pos.line);
    const auto isWord = [&](std::int32_t i) {
        return word.Contains(text[static_cast<std::size_t>(i)]);
    };
    std::int32_t from = pos.column;
    std::int32_t to = pos.column;
    const auto length = static_cast<std::int32_t>(text.size());
    // On a word character the span grows both ways. Just after a word, it grows back to the word's
    // start. Otherwise it stays empty at pos. In "ab cd", column 4 gives 3 to 5.
    if (from < length && isWord(from)) {
        while (from > 0 && isWord(from - 1))
            --from;
        while (to < length && isWord(to))
            ++to;
    } else if (from > 0 && isWord(from - 1)) {
        while (from > 0 && isWord(from - 1))
            --from;
    }
    SetCaretAndAnchor({pos.line, to}, {pos.line, from});
    BreakUndoGroup();
}

bool TEditorEngine::SelAvail() const {
    switch (selectionMode_) {
    case TSelectionMode::smColumn:
        // Only display columns count in column mode, so anchor and caret on different lines at the
        // same display column give no selection.
        return DisplayColumn(anchor_) != DisplayColumn(caret_);
    case TSelectionMode::smLine:
        return anchor_ != caret_ && Document().Count() > 0;
    case TSelectionMode::smNormal:
        break;
    }
    // Both ends are clamped first, so two positions past the end of the same line count as no
    // selection.
    return ClampToText(anchor_) != ClampToText(caret_);
}

TTextPos TEditorEngine::BlockBegin() const {
    // This relies on TTextPos ordering, line first and then column.
    return std::min(anchor_, caret_);
}
TTextPos TEditorEngine::BlockEnd() const {
    return std::max(anchor_, caret_);
}

std::pair<TDisplayColumn, TDisplayColumn> TEditorEngine::ColumnSpan() const {
    const TDisplayColumn a = DisplayColumn(anchor_);
    const TDisplayColumn c = DisplayColumn(caret_);
    return {std::min(a, c), std::max(a, c)};
}

std::pair<std::size_t, std::size_t>
TEditorEngine::BytesBetween(std::int32_t line, TDisplayColumn left, TDisplayColumn right) const {
    const auto length = static_cast<std::size_t>(LineLength(line));
    // Display columns may lie beyond a short line's end, so both byte offsets are capped at the
    // line length and substr stays in range.
    return {std::min(static_cast<std::size_t>(ByteColumn(line, left).Value()), length),
            std::min(static_cast<std::size_t>(ByteColumn(line, right).Value()), length)};
}

std::string TEditorEngine::SelText() const {
    return JoinPieces([this](const TPieceVisitor& visit) { ForEachSelectedPiece(visit); });
}

void TEditorEngine::ForEachSelectedPiece(const TPieceVisitor& visit) const {
    if (!SelAvail())
        return;
    const TTextPos begin = BlockBegin();
    const TTextPos end = BlockEnd();
    switch (selectionMode_) {
    case TSelectionMode::smColumn: {
        const auto [left, right] = ColumnSpan();
        // Lines are joined with "\n", with none after the last line. The loop stops at LastLine()
        // even if the block end lies beyond it.
        for (std::int32_t line = begin.line; line <= std::min(end.line, LastLine()); ++line) {
            if (line > begin.line)
                visit("\n");
            const auto [from, to] = BytesBetween(line, left, right);
            visit(Document().Line(line).substr(from, to - from));
        }
        return;
    }
    case TSelectionMode::smLine:
        // Line mode takes whole lines from the start of the first to the end of the last, then
        // adds one final line break.
        buffer_.ForEachPieceBetween({begin.line, 0}, {end.line, LineLength(end.line)}, visit);
        visit("\n");
        return;
    case TSelectionMode::smNormal:
        break;
    }
    buffer_.ForEachPieceBetween(begin, end, visit);
}

std::optional<TLineSelection> TEditorEngine::SelectionOnLine(std::int32_t line) const {
    if (!SelAvail())
        return std::nullopt;
    const TTextPos begin = BlockBegin();
    const TTextPos end = BlockEnd();
    if (line < begin.line || line > end.line)
        return std::nullopt;
    if (selectionMode_ == TSelectionMode::smColumn) {
        const auto [left, right] = ColumnSpan();
        return TLineSelection{left, right, false};
    }
    // The line's full width in display columns; used as the right edge of every line that is not
    // the selection's last.
    const TDisplayColumn lineWidth = DisplayColumn(line, TByteColumn(LineLength(line)));
    if (selectionMode_ == TSelectionMode::smLine)
        return TLineSelection{TDisplayColumn(0), lineWidth, true};
    const TTextPos from = ClampToText(begin);
    const TTextPos to = ClampToText(end);
    TLineSelection selection;
    selection.from = line == from.line ? DisplayColumn(from) : TDisplayColumn(0);
    selection.to = line == to.line ? DisplayColumn(to) : lineWidth;
    selection.throughLineEnd = line < to.line;
    if (selection.from >= selection.to && !selection.throughLineEnd)
        return std::nullopt;
    return selection;
}

void TEditorEngine::SelectAll() {
    TOperation operation(*this);
    SetSelectionMode(TSelectionMode::smNormal);
    // The anchor goes to the very start and the caret to the text's end, so the caret ends up at
    // the bottom.
    SetCaretAndAnchor(TextEnd(), {0, 0});
    BreakUndoGroup();
}

} // namespace quorvel
