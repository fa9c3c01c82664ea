/*
 * Implements the typing, line-break, tab, deletion, block-indent and whole-line replacement
 * commands of TEditorEngine. Each command clamps the caret, usually deletes any selection first,
 * works out a range and one text, and makes the edit through Replace or ReplaceLinesWith with a
 * TChangeKind. Afterwards it collapses or moves the selection with SetCaretAndAnchor. Only
 * TypeChar, TypeText, DeleteSelection and ReplaceLineTexts open a TOperation here; the private
 * commands open none, so their changes join whatever operation is already running.
 */
#include "editor_engine.h"

#include "blanks.h"
#include "tab_columns.h"

#include <algorithm>

namespace quorvel {

// ---- Typing ------------------------------------------------------------------

void TEditorEngine::TypeChar(char ch) {
    // TypeCharAt may make two changes, a deleted selection and an insert; the operation gives both
    // one command number.
    TOperation operation(*this);
    TypeCharAt(static_cast<unsigned char>(ch));
}

// One operation spans the whole loop, so the text is undone as one command. Each byte still goes
// through TypeCharAt, so control codes are dropped and overwrite mode applies byte by byte.
void TEditorEngine::TypeText(std::string_view text) {
    TOperation operation(*this);
    for (const char ch : text)
        TypeCharAt(static_cast<unsigned char>(ch));
}

void TEditorEngine::TypeCharAt(unsigned char code) {
    // Codes that are not typed characters and a read-only editor end the call silently, before the
    // selection is touched.
    if (!IsTypedChar(code) || !CanEdit())
        return;
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::Typing);
    // The selection delete has moved the caret to the selection's start, so the clamp reads the
    // new place. The clamp can leave the column past the line's end when caretPastEndOfLine is
    // set.
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t length = LineLength(pos.line);
    const char ch = static_cast<char>(code);
    TTextPos end;
    // Example: line "ab" (length 2), caret at column 5, typing 'x' inserts "   x" at column 2,
    // giving "ab   x" with the caret at 6.
    if (pos.column > length) {
        // Typing past the end of the line fills the gap with blanks.
        std::string text(static_cast<std::size_t>(pos.column - length), ' ');
        text += ch;
        end = Replace({pos.line, length}, {pos.line, length}, text, TChangeKind::Typing);
    } else if (!insertMode_ && pos.column < length) {
        // Overwrite replaces only the byte under the caret. At or past the line's end there is
        // none, so overwrite falls to an insert.
        end = Replace(pos, {pos.line, pos.column + 1}, std::string_view(&ch, 1),
                      TChangeKind::Overwrite);
    } else {
        end = Replace(pos, pos, std::string_view(&ch, 1), TChangeKind::Typing);
    }
    // Replace returns the end of the inserted text, so the caret lands after the character with
    // nothing selected.
    SetCaretAndAnchor(end, end);
}

void TEditorEngine::InsertLineBreak(bool moveCaret) {
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::LineBreak);
    const TTextPos pos = ClampCaret(caret_);
    // An empty document has no line to read, so an empty view stands in for it.
    const std::string_view line =
        Document().Count() ? Document().Line(pos.line) : std::string_view();
    // A caret past the line's end is cut back to the end: the break goes at the last real byte.
    const auto column =
        static_cast<std::size_t>(std::min<std::int32_t>(pos.column, LineLength(pos.line)));
    std::size_t keep = column;
    // With trimming, the blanks just before the caret are also replaced. Example: "foo  bar" with
    // the caret at 5 gives keep 3, so the lines become "foo" and "bar".
    if (options_.trimTrailingSpaces)
        while (keep > 0 && IsBlank(line[keep - 1]))
            --keep;
    std::string text = "\n";
    if (options_.autoIndent)
        text += LeadingBlanks(line.substr(0, column));
    const TTextPos end =
        Replace({pos.line, static_cast<std::int32_t>(keep)},
                {pos.line, static_cast<std::int32_t>(column)}, text, TChangeKind::LineBreak);
    // With moveCaret false the caret stays at its old place, so the break opens below the caret.
    const TTextPos caret = moveCaret ? end : pos;
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::InsertTab() {
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::Typing);
    const TTextPos pos = ClampCaret(caret_);
    const TDisplayColumn display = DisplayColumn(pos);
    // The plain target is the next tab stop after the caret's display column.
    TDisplayColumn target = NextColumn(display, '\t', options_.tabWidth);
    if (options_.smartTabs) {
        // The next word start in the nearest non-blank line above.
        for (std::int32_t line = pos.line - 1; line >= 0; --line) {
            const std::string_view above = Document().Line(line);
            // Lines that are empty or all blanks give no word start and are skipped.
            if (LeadingBlanks(above).size() == above.size())
                continue;
            const std::string expanded = ExpandTabs(above);
            // In the expanded text a byte index is a display column.
            auto i = static_cast<std::size_t>(display.Value());
            // From the caret's column, skip the rest of the word above and then its blanks.
            // Example: above "int  value;", caret at display 0: skip "int" to 3, blanks to 5, so
            // the target is 5.
            while (i < expanded.size() && expanded[i] != ' ')
                ++i;
            while (i < expanded.size() && expanded[i] == ' ')
                ++i;
            // When the line above ends before a word start, the tab-stop target stays. Only the
            // nearest non-blank line is consulted.
            if (i < expanded.size())
                target = TDisplayColumn(static_cast<std::int32_t>(i));
            break;
        }
    }
    const std::int32_t length = LineLength(pos.line);
    const TTextPos at{pos.line, std::min(pos.column, length)};
    std::string text;
    // Blanks run from the clamped place to the target, so they also fill any gap between the
    // line's end and a caret past it. The other branch pads that gap and inserts a real tab, and
    // the smart-tab target is not used there.
    if (options_.tabsToSpaces)
        text.assign(static_cast<std::size_t>(target - DisplayColumn(at)), ' ');
    else
        text = std::string(static_cast<std::size_t>(std::max(0, pos.column - length)), ' ') + '\t';
    const TTextPos end = Replace(at, at, text, TChangeKind::Typing);
    SetCaretAndAnchor(end, end);
}

// Changes no text: moves the caret back to the previous tab stop and collapses the selection.
void TEditorEngine::ShiftTab() {
    const std::int32_t display = DisplayColumn(caret_).Value();
    // Example with tab width 4: display 6 gives 5/4*4 = 4, display 4 gives 0, and display 0 stays
    // 0.
    const TDisplayColumn target(
        display == 0 ? 0 : (display - 1) / options_.tabWidth * options_.tabWidth);
    const TTextPos pos{caret_.line, ByteColumn(caret_.line, target).Value()};
    SetCaretAndAnchor(pos, pos);
}

// ---- Deleting ----------------------------------------------------------------

void TEditorEngine::DeleteSelectionAsChange(TChangeKind kind) {
    const TTextPos begin = BlockBegin();
    const TTextPos end = BlockEnd();
    // This is the caret for a stream selection. The other modes pick their own below.
    TTextPos caret = ClampToText(begin);
    switch (selectionMode_) {
    case TSelectionMode::smColumn: {
        const auto [left, right] = ColumnSpan();
        // A column selection may reach below the text, so its last line is clipped.
        const std::int32_t last = std::min(end.line, LastLine());
        std::vector<std::string> lines;
        for (std::int32_t line = begin.line; line <= last; ++line) {
            std::string text(Document().Line(line));
            // BytesBetween clips to each line, so a line shorter than the left column loses
            // nothing.
            const auto [from, to] = BytesBetween(line, left, right);
            text.erase(from, to - from);
            lines.push_back(std::move(text));
        }
        // All changed lines go back in one Replace, keeping the line count.
        ReplaceLinesWith(begin.line, last, lines, kind);
        // The caret goes to the byte at the selection's left display column on its first line.
        caret = {begin.line, ByteColumn(begin.line, left).Value()};
        break;
    }
    case TSelectionMode::smLine:
        // Line mode removes whole lines and one line break. With a line after the block, the range
        // ends at that line's start.
        if (end.line < LastLine()) {
            Replace({begin.line, 0}, {end.line + 1, 0}, "", kind);
        } else if (begin.line > 0) {
            Replace({begin.line - 1, LineLength(begin.line - 1)}, {end.line, LineLength(end.line)},
                    "", kind);
        } else {
            // A block covering every line only empties the text, since no break is left to remove.
            Replace({0, 0}, {end.line, LineLength(end.line)}, "", kind);
        }
        // The block's first line may no longer exist, so the caret is clamped back into the text.
        caret = ClampToText({begin.line, 0});
        break;
    case TSelectionMode::smNormal:
        Replace(begin, end, "", kind);
        break;
    }
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::DeleteSelection() {
    TOperation operation(*this);
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::DeleteSelection);
}

void TEditorEngine::DeleteChar() {
    if (SelAvail()) {
        DeleteSelectionAsChange(TChangeKind::DeleteAfter);
        return;
    }
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t length = LineLength(pos.line);
    if (pos.column < length) {
        // Within the line, one byte after the caret goes.
        Replace(pos, {pos.line, pos.column + 1}, "", TChangeKind::DeleteAfter);
    } else if (pos.line < LastLine()) {
        // Joining the next line to a caret past the end keeps the caret's column.
        const std::string blanks(static_cast<std::size_t>(pos.column - length), ' ');
        // Example: "ab" with the caret at 4 replaces the line break by two blanks, so the next
        // line's text starts at the caret's column. On the last line nothing changes.
        Replace({pos.line, length}, {pos.line + 1, 0}, blanks, TChangeKind::DeleteAfter);
    }
    SetCaretAndAnchor(pos, pos);
}

void TEditorEngine::DeleteLastChar() {
    if (SelAvail()) {
        DeleteSelectionAsChange(TChangeKind::DeleteBefore);
        return;
    }
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t length = LineLength(pos.line);
    TTextPos caret = pos;
    // Example: caret at 6 on a 3-byte line only moves to 5.
    if (pos.column > length) {
        // In the blanks past the end only the caret moves.
        caret.column = pos.column - 1;
    } else if (pos.column == 0) {
        if (pos.line == 0)
            return;
        // At column 0 the line joins the one above, and the caret goes to where that line ended.
        // On the first line the call does nothing.
        caret = {pos.line - 1, LineLength(pos.line - 1)};
        Replace(caret, pos, "", TChangeKind::DeleteBefore);
    } else {
        const std::string_view line = Document().Line(pos.line);
        std::int32_t from = pos.column - 1;
        const auto before = line.substr(0, static_cast<std::size_t>(pos.column));
        // Smart delete applies only when everything before the caret is blank.
        if (options_.smartTabDelete && LeadingBlanks(before).size() == before.size()) {
            // In the indentation, go back to the indentation of a line above
            // that is indented less.
            const TDisplayColumn display = DisplayColumn(pos);
            TDisplayColumn target(0);
            for (std::int32_t above = pos.line - 1; above >= 0; --above) {
                const std::string_view text = Document().Line(above);
                const std::string_view blanks = LeadingBlanks(text);
                if (blanks.size() == text.size())
                    continue;
                const TDisplayColumn indent =
                    DisplayColumn(above, TByteColumn(static_cast<std::int32_t>(blanks.size())));
                // The first non-blank line above that is indented less than the caret gives the
                // target. With none found, the target stays 0 and all the indentation goes.
                if (indent < display) {
                    target = indent;
                    break;
                }
            }
            // The minimum keeps at least one byte deleted. Example: caret at 8 in "        x"
            // below a line indented 4 deletes bytes 4 to 8.
            from = std::min(from, ByteColumn(pos.line, target).Value());
        }
        caret = {pos.line, from};
        Replace(caret, pos, "", TChangeKind::DeleteBefore);
    }
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::DeleteWordAfter() {
    const TTextPos pos = ClampCaret(caret_);
    // At or past the line's end the word delete joins the next line, as DeleteChar does.
    if (pos.column >= LineLength(pos.line)) {
        DeleteChar();
        return;
    }
    const TTextPos end = WordRightOf(pos);
    // A word move that lands on another line is cut back to this line's end, so the deletion never
    // crosses a line break.
    Replace(pos, end.line == pos.line ? end : TTextPos{pos.line, LineLength(pos.line)}, "",
            TChangeKind::DeleteWord);
    SetCaretAndAnchor(pos, pos);
}

void TEditorEngine::DeleteWordBefore() {
    // ClampToText, unlike ClampCaret, pulls a caret past the end back into the text. The range
    // starts wherever WordLeftOf puts it, with no line cap.
    const TTextPos pos = ClampToText(caret_);
    if (Document().Count() == 0)
        return;
    const TTextPos start = WordLeftOf(pos);
    Replace(start, pos, "", TChangeKind::DeleteWord);
    SetCaretAndAnchor(start, start);
}

void TEditorEngine::DeleteLine() {
    if (Document().Count() == 0)
        return;
    const std::int32_t line = ClampCaret(caret_).line;
    // A line with one after it goes together with its break. The last line is only emptied, so the
    // line count never reaches zero here.
    if (line < LastLine())
        Replace({line, 0}, {line + 1, 0}, "", TChangeKind::DeleteLine);
    else
        Replace({line, 0}, {line, LineLength(line)}, "", TChangeKind::DeleteLine);
    // Column 0 of the same index always exists afterwards, since the index was either not the last
    // line or was emptied in place.
    const TTextPos caret{line, 0};
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::DeleteToEndOfLine() {
    const TTextPos pos = ClampCaret(caret_);
    Replace(pos, {pos.line, LineLength(pos.line)}, "", TChangeKind::DeleteLine);
    SetCaretAndAnchor(pos, pos);
}

// ---- Block indent ------------------------------------------------------------

void TEditorEngine::BlockIndent(bool indent) {
    if (Document().Count() == 0)
        return;
    // The step is always two blanks, whatever the tab width.
    constexpr std::int32_t kBlockIndent = 2;
    // Without a selection only the caret's line shifts.
    const TTextPos begin = ClampToText(SelAvail() ? BlockBegin() : caret_);
    TTextPos end = ClampToText(SelAvail() ? BlockEnd() : caret_);
    // A stream selection that ends at a line's start does not take that line.
    if (selectionMode_ == TSelectionMode::smNormal && SelAvail() && end.column == 0 &&
        end.line > begin.line)
        --end.line;
    std::vector<std::string> lines;
    std::vector<std::int32_t> shift;
    bool changed = false;
    for (std::int32_t line = begin.line; line <= end.line; ++line) {
        std::string text(Document().Line(line));
        std::int32_t delta = 0;
        // Empty lines get no blanks, so indenting leaves no blank-only lines.
        if (indent && !text.empty()) {
            text.insert(0, static_cast<std::size_t>(kBlockIndent), ' ');
            delta = kBlockIndent;
        } else if (!indent) {
            std::size_t n = 0;
            // Unindenting removes one leading tab or up to two leading blanks, never both.
            if (!text.empty() && text[0] == '\t')
                n = 1;
            else
                while (n < static_cast<std::size_t>(kBlockIndent) && n < text.size() &&
                       text[n] == ' ')
                    ++n;
            text.erase(0, n);
            delta = -static_cast<std::int32_t>(n);
        }
        changed = changed || delta != 0;
        shift.push_back(delta);
        lines.push_back(std::move(text));
    }
    // When no line changed there is no change record and the caret stays where it is.
    if (!changed)
        return;
    // A caret or anchor inside the block moves with its line's shift, never below column 0.
    const auto moved = [&](TTextPos pos) {
        if (pos.line >= begin.line && pos.line <= end.line)
            pos.column =
                std::max(0, pos.column + shift[static_cast<std::size_t>(pos.line - begin.line)]);
        return pos;
    };
    const TTextPos caret = moved(caret_);
    const TTextPos anchor = moved(anchor_);
    ReplaceLinesWith(begin.line, end.line, lines, TChangeKind::Indent);
    // Caret and anchor are set only after the Replace, which records the old caret state with the
    // change.
    SetCaretAndAnchor(caret, anchor);
}

// ---- Lines given new texts ---------------------------------------------------

void TEditorEngine::ReplaceLineTexts(std::vector<TLineText> texts, TTextPos anchor,
                                     TTextPos caret) {
    TOperation operation(*this);
    if (!CanEdit())
        return;
    // The buffer gets the caret before the change to store with it.
    buffer_.ReplaceLineTexts(std::move(texts), {caret_, anchor_});
    // The new texts may be shorter, so the requested places are clamped into them.
    SetCaretAndAnchor(ClampCaret(caret), ClampCaret(anchor));
    // The undo group is broken so that later changes are not grouped with this one.
    BreakUndoGroup();
}

} // namespace quorvel
