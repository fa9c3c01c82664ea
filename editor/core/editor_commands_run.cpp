/*
 * Runs editor commands on TEditorEngine. KeyDown turns a key and shift state into a command
 * through keystrokes_, and ExecuteCommand dispatches it to caret moves, typing, deleting, block
 * indent, bookmarks, bracket matching or the clipboard. Text changes go through Replace or
 * ReplaceLinesWith, tagged with a TChangeKind. SetCaretAndAnchor then places the caret and anchor,
 * and commands that only move the caret call BreakUndoGroup. Positions are passed through
 * ClampCaret or ClampToText before use. Most entry points hold a TOperation on the engine for the
 * length of the call.
 */
#include "editor_engine.h"

#include "blanks.h"

#include <algorithm>

namespace quorvel {

namespace {

using enum TEditorCommand;

// Offset of a command within its run of ten bookmark commands, which relies on those ids being
// consecutive in TEditorCommand; ecGotoMarker3 against ecGotoMarker0 gives 3.
int MarkerIndex(TEditorCommand command, TEditorCommand first) {
    return static_cast<int>(command) - static_cast<int>(first);
}

} // namespace

// OnKeyDown sees every key first, even 0 and unbound ones. The result is true for key 0 and when a
// command ran, and false when the key has no binding.
bool TEditorEngine::KeyDown(std::uint16_t key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(key, shift);
    if (key == 0)
        return true;
    // A shortcut holds the key in its low byte: a larger code has no binding
    // and must not pass for the key it equals in that byte.
    if (key > 0xFF)
        return false;
    // FindCommand gives ecNone when the combined shortcut has no entry in keystrokes_.
    const TEditorCommand command = FindCommand(keystrokes_, ShortCut(key, shift));
    if (command == ecNone)
        return false;
    ExecuteCommand(command);
    return true;
}

// The first switch handles commands that need no CanEdit check here; cut and paste do their own
// check. Bookmarks and movement are then picked by ranges of the enum order, and only what is left
// passes the CanEdit gate. Moving or inserting an enum value inside those ranges changes the
// dispatch.
void TEditorEngine::ExecuteCommand(TEditorCommand command) {
    TOperation operation(*this);
    switch (command) {
    case ecNone:
        return;
    case ecContextHelp:
        if (OnContextHelp)
            OnContextHelp();
        return;
    case ecToggleMode:
        SetInsertMode(!insertMode_);
        return;
    case ecCopy:
        CopyToClipboard();
        return;
    case ecCut:
        CutToClipboard();
        return;
    case ecPaste:
        PasteFromClipboard();
        return;
    case ecUndo:
        Undo();
        return;
    case ecRedo:
        Redo();
        return;
    case ecSelectAll:
        SelectAll();
        return;
    case ecNormalSelect:
        SetSelectionMode(TSelectionMode::smNormal);
        return;
    case ecColumnSelect:
        SetSelectionMode(TSelectionMode::smColumn);
        return;
    case ecLineSelect:
        SetSelectionMode(TSelectionMode::smLine);
        return;
    case ecMatchBracket:
        MatchBracket();
        return;
    case ecScrollUp:
        ScrollBy(-1);
        return;
    case ecScrollDown:
        ScrollBy(1);
        return;
    default:
        break;
    }
    // Both bookmark ranges depend on the ten ids of each kind being consecutive.
    if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        GotoMarker(MarkerIndex(command, ecGotoMarker0));
        return;
    }
    if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        SetMarker(MarkerIndex(command, ecSetMarker0));
        return;
    }
    // ecLeft through ecSelEditorBottom are all the plain and selecting moves; the scroll commands
    // sit after this range and were handled above.
    if (command >= ecLeft && command <= ecSelEditorBottom) {
        MoveCaret(command);
        return;
    }
    // The rest change the text.
    if (!CanEdit())
        return;
    switch (command) {
    case ecDeleteChar:
        DeleteChar();
        break;
    case ecDeleteLastChar:
        DeleteLastChar();
        break;
    case ecDeleteLastWord:
        DeleteWordBefore();
        break;
    case ecDeleteWord:
        DeleteWordAfter();
        break;
    case ecDeleteLine:
        DeleteLine();
        break;
    case ecDeleteEOL:
        DeleteToEndOfLine();
        break;
    case ecLineBreak:
        InsertLineBreak(true);
        break;
    case ecInsertLine:
        InsertLineBreak(false);
        break;
    case ecTab:
        InsertTab();
        break;
    case ecShiftTab:
        ShiftTab();
        break;
    case ecBlockIndent:
        BlockIndent(true);
        break;
    case ecBlockUnindent:
        BlockIndent(false);
        break;
    default:
        break;
    }
}

// ---- Movement ----------------------------------------------------------------

void TEditorEngine::MoveCaret(TEditorCommand command) {
    // Only the ecSel variants set extend, then fall through to the plain move. When extend is
    // false the anchor collapses onto the new caret, which drops any selection.
    bool extend = false;
    TTextPos pos = caret_;
    const std::int32_t page = linesInWindow_;
    // Vertical moves keep the display column rather than the byte column, and clamp the line to
    // 0..LastLine (0 for an empty document). Each moved line's byte column is then recomputed from
    // that display column.
    const auto vertical = [&](std::int32_t lines) {
        const std::int32_t display = DisplayColumn(pos.line, pos.column);
        pos.line = std::clamp(pos.line + lines, 0, std::max(0, LastLine()));
        pos.column = ByteColumn(pos.line, display);
    };
    switch (command) {
    case ecSelLeft:
        extend = true;
        [[fallthrough]];
    case ecLeft:
        if (pos.column > 0)
            --pos.column;
        else if (pos.line > 0)
            pos = {pos.line - 1, LineLength(pos.line - 1)};
        break;
    case ecSelRight:
        extend = true;
        [[fallthrough]];
    case ecRight:
        // With caretPastEndOfLine the caret walks past the end with no limit; otherwise it wraps
        // to the start of the next line and stops at the end of the last line.
        if (options_.caretPastEndOfLine || pos.column < LineLength(pos.line))
            ++pos.column;
        else if (pos.line < LastLine())
            pos = {pos.line + 1, 0};
        break;
    case ecSelUp:
        extend = true;
        [[fallthrough]];
    case ecUp:
        vertical(-1);
        break;
    case ecSelDown:
        extend = true;
        [[fallthrough]];
    case ecDown:
        vertical(1);
        break;
    case ecSelWordLeft:
        extend = true;
        [[fallthrough]];
    case ecWordLeft:
        pos = WordLeftOf(pos);
        break;
    case ecSelWordRight:
        extend = true;
        [[fallthrough]];
    case ecWordRight:
        pos = WordRightOf(pos);
        break;
    case ecSelLineStart:
        extend = true;
        [[fallthrough]];
    case ecLineStart:
        pos.column = 0;
        break;
    case ecSelLineEnd:
        extend = true;
        [[fallthrough]];
    case ecLineEnd:
        pos.column = LineLength(pos.line);
        break;
    case ecSelPageUp:
        extend = true;
        [[fallthrough]];
    case ecPageUp:
        // Page up moves the caret and topLine_ by the same number of lines, with topLine_ floored
        // at 0. pending_.viewChanged records that the view moved.
        vertical(-page);
        topLine_ = std::max(0, topLine_ - page);
        pending_.viewChanged = true;
        break;
    case ecSelPageDown:
        extend = true;
        [[fallthrough]];
    case ecPageDown:
        vertical(page);
        // topLine_ may go as far as the last line, not just as far as a full page from the end.
        topLine_ = std::clamp(topLine_ + page, 0, std::max(0, LastLine()));
        pending_.viewChanged = true;
        break;
    case ecSelPageTop:
        extend = true;
        [[fallthrough]];
    case ecPageTop:
        vertical(topLine_ - pos.line);
        break;
    case ecSelPageBottom:
        extend = true;
        [[fallthrough]];
    case ecPageBottom:
        vertical(std::min(topLine_ + page - 1, LastLine()) - pos.line);
        break;
    case ecSelEditorTop:
        extend = true;
        [[fallthrough]];
    case ecEditorTop:
        pos = {0, 0};
        break;
    case ecSelEditorBottom:
        extend = true;
        [[fallthrough]];
    case ecEditorBottom:
        pos = {std::max(0, LastLine()), LineLength(LastLine())};
        break;
    default:
        return;
    }
    // Every move ends clamped, placed, and with the undo group broken.
    pos = ClampCaret(pos);
    SetCaretAndAnchor(pos, extend ? anchor_ : pos);
    BreakUndoGroup();
}

void TEditorEngine::ScrollBy(std::int32_t lines) {
    SetTopLine(topLine_ + lines);
    TTextPos pos = caret_;
    if (pos.line < topLine_)
        pos.line = topLine_;
    else if (pos.line >= topLine_ + linesInWindow_)
        pos.line = topLine_ + linesInWindow_ - 1;
    if (pos != caret_) {
        const std::int32_t display = DisplayColumn(caret_.line, caret_.column);
        pos.column = ByteColumn(pos.line, display);
        pos = ClampCaret(pos);
        SetCaretAndAnchor(pos, pos);
    }
    BreakUndoGroup();
}

// ---- Typing ------------------------------------------------------------------

void TEditorEngine::TypeChar(char ch) {
    // The cast to unsigned char keeps bytes above 127 from becoming negative codes.
    TOperation operation(*this);
    TypeCharAt(static_cast<unsigned char>(ch));
}

void TEditorEngine::TypeText(std::string_view text) {
    // One TOperation spans the whole string, and each byte is typed in turn.
    TOperation operation(*this);
    for (const char ch : text)
        TypeCharAt(static_cast<unsigned char>(ch));
}

// Bytes that are not typed characters, and any byte while the text cannot be edited, are dropped
// silently. A selection is deleted first as part of the same Typing change.
void TEditorEngine::TypeCharAt(unsigned char code) {
    if (!IsTypedChar(code) || !CanEdit())
        return;
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::Typing);
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t length = LineLength(pos.line);
    const char ch = static_cast<char>(code);
    TTextPos end;
    // On line "ab" with the caret at column 5, typing 'x' inserts "   x" at column 2, and the
    // caret ends where Replace reports, after the x.
    if (pos.column > length) {
        // Typing past the end of the line fills the gap with blanks.
        std::string text(static_cast<std::size_t>(pos.column - length), ' ');
        text += ch;
        end = Replace({pos.line, length}, {pos.line, length}, text, TChangeKind::Typing);
    } else if (!insertMode_ && pos.column < length) {
        end = Replace(pos, {pos.line, pos.column + 1}, std::string_view(&ch, 1),
                      TChangeKind::Overwrite);
    } else {
        end = Replace(pos, pos, std::string_view(&ch, 1), TChangeKind::Typing);
    }
    SetCaretAndAnchor(end, end);
}

// With moveCaret false (ecInsertLine) the caret stays before the new break.
void TEditorEngine::InsertLineBreak(bool moveCaret) {
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::LineBreak);
    const TTextPos pos = ClampCaret(caret_);
    // An empty document gives an empty view; line[keep - 1] is read only while keep is inside the
    // line, since column is capped at the line's length.
    const std::string_view line = document_.Count() ? document_.Line(pos.line) : std::string_view();
    const auto column =
        static_cast<std::size_t>(std::min<std::int32_t>(pos.column, LineLength(pos.line)));
    std::size_t keep = column;
    // Trimming starts the replaced range at keep, so blanks just before the caret go away with the
    // break. For "  foo  " with the caret at 7, the range [5, 7) becomes "\n  ".
    if (options_.trimTrailingSpaces)
        while (keep > 0 && IsBlank(line[keep - 1]))
            --keep;
    std::string text = "\n";
    // Only the blanks before the caret are copied, so a caret inside the indentation copies just
    // part of it.
    if (options_.autoIndent)
        text += LeadingBlanks(line.substr(0, column));
    const TTextPos end =
        Replace({pos.line, static_cast<std::int32_t>(keep)},
                {pos.line, static_cast<std::int32_t>(column)}, text, TChangeKind::LineBreak);
    const TTextPos caret = moveCaret ? end : pos;
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::InsertTab() {
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::Typing);
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t display = DisplayColumn(pos.line, pos.column);
    // The next tab stop strictly after the caret: display 5 with tabWidth 4 gives 8, and display 8
    // gives 12.
    std::int32_t target = (display / options_.tabWidth + 1) * options_.tabWidth;
    // Smart tabs look only at the nearest line above that has a non-blank character. They skip the
    // rest of the word at the caret's display column, then the blanks after it; if a character
    // follows, that column becomes the target, otherwise the tab stop stays.
    if (options_.smartTabs) {
        // The next word start in the nearest non-blank line above.
        for (std::int32_t line = pos.line - 1; line >= 0; --line) {
            const std::string_view above = document_.Line(line);
            if (LeadingBlanks(above).size() == above.size())
                continue;
            const std::string expanded = ExpandTabs(above);
            // The display column is used as an index into the tab-expanded line above.
            auto i = static_cast<std::size_t>(display);
            while (i < expanded.size() && expanded[i] != ' ')
                ++i;
            while (i < expanded.size() && expanded[i] == ' ')
                ++i;
            if (i < expanded.size())
                target = static_cast<std::int32_t>(i);
            break;
        }
    }
    const std::int32_t length = LineLength(pos.line);
    const TTextPos at{pos.line, std::min(pos.column, length)};
    std::string text;
    // The space count runs from the display column of the text's end, not the caret, so a caret
    // past the end is padded too. In tab mode the gap past the end is filled with spaces before
    // the tab character.
    if (options_.tabsToSpaces)
        text.assign(static_cast<std::size_t>(target - DisplayColumn(pos.line, at.column)), ' ');
    else
        text = std::string(static_cast<std::size_t>(std::max(0, pos.column - length)), ' ') + '\t';
    const TTextPos end = Replace(at, at, text, TChangeKind::Typing);
    SetCaretAndAnchor(end, end);
}

// Only moves the caret back to the previous tab stop and collapses the anchor; no text changes. It
// is still dispatched after ExecuteCommand's CanEdit check. Display 9 with tabWidth 4 gives 8, 8
// gives 4, and 0 stays 0.
void TEditorEngine::ShiftTab() {
    const std::int32_t display = DisplayColumn(caret_.line, caret_.column);
    const std::int32_t target =
        display == 0 ? 0 : (display - 1) / options_.tabWidth * options_.tabWidth;
    const TTextPos pos{caret_.line, ByteColumn(caret_.line, target)};
    SetCaretAndAnchor(pos, pos);
}

// ---- Deleting ----------------------------------------------------------------

void TEditorEngine::DeleteSelectionAsChange(TChangeKind kind) {
    // Callers check SelAvail first. The caret is worked out from begin before any text changes;
    // column and line modes overwrite it afterwards.
    const TTextPos begin = BlockBegin();
    const TTextPos end = BlockEnd();
    TTextPos caret = ClampToText(begin);
    switch (selectionMode_) {
    case TSelectionMode::smColumn: {
        // Each line from begin.line to the last line that exists is rebuilt without the bytes that
        // lie between display columns left and right. All the lines go back in one
        // ReplaceLinesWith, and the caret's byte column is then found in the new text.
        const auto [left, right] = ColumnSpan();
        const std::int32_t last = std::min(end.line, LastLine());
        std::vector<std::string> lines;
        for (std::int32_t line = begin.line; line <= last; ++line) {
            std::string text(document_.Line(line));
            const auto [from, to] = BytesBetween(line, left, right);
            text.erase(from, to - from);
            lines.push_back(std::move(text));
        }
        ReplaceLinesWith(begin.line, last, lines, kind);
        caret = {begin.line, ByteColumn(begin.line, left)};
        break;
    }
    // Whole lines go with their breaks. If a line follows the block, the range runs to that line's
    // start. At the document's end the range starts at the end of the line before, so no empty
    // line is left behind. A block covering every line leaves one empty line.
    case TSelectionMode::smLine:
        if (end.line < LastLine()) {
            Replace({begin.line, 0}, {end.line + 1, 0}, "", kind);
        } else if (begin.line > 0) {
            Replace({begin.line - 1, LineLength(begin.line - 1)}, {end.line, LineLength(end.line)},
                    "", kind);
        } else {
            Replace({0, 0}, {end.line, LineLength(end.line)}, "", kind);
        }
        caret = ClampToText({begin.line, 0});
        break;
    case TSelectionMode::smNormal:
        Replace(begin, end, "", kind);
        break;
    }
    SetCaretAndAnchor(caret, caret);
}

// Does nothing when there is no selection.
void TEditorEngine::DeleteSelection() {
    TOperation operation(*this);
    if (SelAvail())
        DeleteSelectionAsChange(TChangeKind::DeleteSelection);
}

// At a line's end the next line is joined on. From a caret past the end, the gap is filled with
// blanks so the joined text starts at the caret's column: line "ab" with the caret at 4 replaces
// (0,2)..(1,0) with two blanks. At the end of the last line nothing changes.
void TEditorEngine::DeleteChar() {
    if (SelAvail()) {
        DeleteSelectionAsChange(TChangeKind::DeleteAfter);
        return;
    }
    const TTextPos pos = ClampCaret(caret_);
    const std::int32_t length = LineLength(pos.line);
    if (pos.column < length) {
        Replace(pos, {pos.line, pos.column + 1}, "", TChangeKind::DeleteAfter);
    } else if (pos.line < LastLine()) {
        // Joining the next line to a caret past the end keeps the caret's column.
        const std::string blanks(static_cast<std::size_t>(pos.column - length), ' ');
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
    if (pos.column > length) {
        // In the blanks past the end only the caret moves.
        caret.column = pos.column - 1;
    } else if (pos.column == 0) {
        if (pos.line == 0)
            return;
        caret = {pos.line - 1, LineLength(pos.line - 1)};
        Replace(caret, pos, "", TChangeKind::DeleteBefore);
    } else {
        const std::string_view line = document_.Line(pos.line);
        std::int32_t from = pos.column - 1;
        const auto before = line.substr(0, static_cast<std::size_t>(pos.column));
        // In an all-blank prefix, from drops back to the indentation of the nearest non-blank line
        // above that is indented less, or to 0 if there is none. The min keeps at least one byte
        // deleted. At display 8 with a line above indented 4, the bytes from display 4 to the
        // caret go.
        if (options_.smartTabDelete && LeadingBlanks(before).size() == before.size()) {
            // In the indentation, go back to the indentation of a line above
            // that is indented less.
            const std::int32_t display = DisplayColumn(pos.line, pos.column);
            std::int32_t target = 0;
            for (std::int32_t above = pos.line - 1; above >= 0; --above) {
                const std::string_view text = document_.Line(above);
                const std::string_view blanks = LeadingBlanks(text);
                if (blanks.size() == text.size())
                    continue;
                const std::int32_t indent =
                    DisplayColumn(above, static_cast<std::int32_t>(blanks.size()));
                if (indent < display) {
                    target = indent;
                    break;
                }
            }
            from = std::min(from, ByteColumn(pos.line, target));
        }
        caret = {pos.line, from};
        Replace(caret, pos, "", TChangeKind::DeleteBefore);
    }
    SetCaretAndAnchor(caret, caret);
}

// At or past a line's end this acts as DeleteChar and joins the next line. Otherwise it deletes up
// to WordRightOf, but not past the line's end when that word start lies on a later line.
void TEditorEngine::DeleteWordAfter() {
    const TTextPos pos = ClampCaret(caret_);
    if (pos.column >= LineLength(pos.line)) {
        DeleteChar();
        return;
    }
    const TTextPos end = WordRightOf(pos);
    Replace(pos, end.line == pos.line ? end : TTextPos{pos.line, LineLength(pos.line)}, "",
            TChangeKind::DeleteWord);
    SetCaretAndAnchor(pos, pos);
}

// ClampToText pulls a caret past the end back onto the text, and no line limit is applied to
// WordLeftOf's result here.
void TEditorEngine::DeleteWordBefore() {
    const TTextPos pos = ClampToText(caret_);
    if (document_.Count() == 0)
        return;
    const TTextPos start = WordLeftOf(pos);
    Replace(start, pos, "", TChangeKind::DeleteWord);
    SetCaretAndAnchor(start, start);
}

// Removes the line and its break, but on the last line only its text, leaving an empty line. Any
// selection is ignored, and the caret goes to column 0 of the same line number.
void TEditorEngine::DeleteLine() {
    if (document_.Count() == 0)
        return;
    const std::int32_t line = ClampCaret(caret_).line;
    if (line < LastLine())
        Replace({line, 0}, {line + 1, 0}, "", TChangeKind::DeleteLine);
    else
        Replace({line, 0}, {line, LineLength(line)}, "", TChangeKind::DeleteLine);
    const TTextPos caret{line, 0};
    SetCaretAndAnchor(caret, caret);
}

void TEditorEngine::DeleteToEndOfLine() {
    const TTextPos pos = ClampCaret(caret_);
    // Tagged DeleteLine, the same kind as ecDeleteLine uses.
    Replace(pos, {pos.line, LineLength(pos.line)}, "", TChangeKind::DeleteLine);
    SetCaretAndAnchor(pos, pos);
}

// ---- Block indent ------------------------------------------------------------

void TEditorEngine::BlockIndent(bool indent) {
    // Works on the selection's lines, or on the caret's line when there is none. Indenting puts
    // two spaces before non-empty lines. Unindenting removes one leading tab, or up to two leading
    // spaces.
    if (document_.Count() == 0)
        return;
    constexpr std::int32_t kBlockIndent = 2;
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
        std::string text(document_.Line(line));
        std::int32_t delta = 0;
        if (indent && !text.empty()) {
            text.insert(0, static_cast<std::size_t>(kBlockIndent), ' ');
            delta = kBlockIndent;
        } else if (!indent) {
            std::size_t n = 0;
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
    // If no line changed, no change is recorded and the caret stays.
    if (!changed)
        return;
    // Caret and anchor shift by their own line's delta, floored at 0. Both are taken from the
    // positions before ReplaceLinesWith; on "  x" an unindent moves column 1 to max(0, -1) = 0.
    const auto moved = [&](TTextPos pos) {
        if (pos.line >= begin.line && pos.line <= end.line)
            pos.column =
                std::max(0, pos.column + shift[static_cast<std::size_t>(pos.line - begin.line)]);
        return pos;
    };
    const TTextPos caret = moved(caret_);
    const TTextPos anchor = moved(anchor_);
    ReplaceLinesWith(begin.line, end.line, lines, TChangeKind::Indent);
    SetCaretAndAnchor(caret, anchor);
}

// ---- Bookmarks and brackets --------------------------------------------------

void TEditorEngine::SetMarker(int index) {
    // Setting a bookmark again on its line removes it, and on any other line moves it there.
    // pending_.bookmarksChanged is raised either way.
    const TTextPos place = ClampCaret(caret_);
    const std::optional<TTextPos> mark = bookmarks_.At(index);
    // Setting a bookmark again on its own line takes it away.
    if (mark && mark->line == place.line)
        bookmarks_.Remove(index);
    else
        bookmarks_.Set(index, place);
    pending_.bookmarksChanged = true;
}

// An unset bookmark does nothing. A stored place is clamped, since the text may have changed since
// it was set.
void TEditorEngine::GotoMarker(int index) {
    const std::optional<TTextPos> mark = bookmarks_.At(index);
    if (!mark)
        return;
    const TTextPos pos = ClampCaret(*mark);
    SetCaretAndAnchor(pos, pos);
    BreakUndoGroup();
}

// The bracket is the one at the caret, or else the one just before it; an opening bracket searches
// forward, a closing one backward. Each further copy of the start bracket adds a level, and the
// first other bracket at level 0 is the match. The caret lands on the match's column; with no
// match it stays. In "f(a(b))" from column 1, the scan finds 3 and then 5, and lands on 6.
void TEditorEngine::MatchBracket() {
    static constexpr std::string_view kOpen = "([{<";
    static constexpr std::string_view kClose = ")]}>";
    const TTextPos caret = ClampToText(caret_);
    if (document_.Count() == 0)
        return;
    const std::string_view line = document_.Line(caret.line);
    TTextPos at = caret;
    const auto isBracket = [&](std::int32_t column) {
        return column >= 0 && column < static_cast<std::int32_t>(line.size()) &&
               (kOpen.find(line[static_cast<std::size_t>(column)]) != std::string_view::npos ||
                kClose.find(line[static_cast<std::size_t>(column)]) != std::string_view::npos);
    };
    if (!isBracket(at.column)) {
        if (!isBracket(at.column - 1))
            return;
        --at.column;
    }
    const char bracket = line[static_cast<std::size_t>(at.column)];
    const std::size_t openIndex = kOpen.find(bracket);
    const bool forward = openIndex != std::string_view::npos;
    const char open = forward ? bracket : kOpen[kClose.find(bracket)];
    const char close = forward ? kClose[openIndex] : bracket;
    const char pair[] = {open, close};
    const std::string_view pairChars(pair, 2);

    // Brackets the highlighter styles as plain text of their range (in a
    // string or a comment) do not count.
    const auto skippedColumns = [&](std::int32_t row) {
        std::vector<std::int32_t> skipped;
        if (!highlighter_)
            return skipped;
        KnowStatesThrough(row);
        TCustomHighlighter& h = *highlighter_;
        h.SetRangeState(document_.State(row));
        h.StartLine(document_.Line(row), row + 1);
        while (!h.AtLineEnd()) {
            const std::string_view token = h.TokenText();
            if (token.find_first_of(pairChars) != std::string_view::npos) {
                const TTokenAttributes* style = h.TokenStyle();
                const bool plain =
                    style && (style == h.DefaultStyle(3) || style == h.DefaultStyle(0));
                if (plain)
                    for (std::size_t i = 0; i < token.size(); ++i)
                        if (token[i] == open || token[i] == close)
                            skipped.push_back(h.TokenStart() + static_cast<std::int32_t>(i));
            }
            h.NextToken();
        }
        return skipped;
    };

    int depth = 0;
    // The scan walks rows up to the document's start or end. Rows without either bracket are
    // passed over before any highlighter work.
    for (std::int32_t row = at.line; row >= 0 && row <= LastLine(); row += forward ? 1 : -1) {
        const std::string_view text = document_.Line(row);
        if (text.find_first_of(pairChars) == std::string_view::npos)
            continue;
        const std::vector<std::int32_t> skipped = skippedColumns(row);
        const auto length = static_cast<std::int32_t>(text.size());
        std::int32_t column =
            row == at.line ? at.column + (forward ? 1 : -1) : (forward ? 0 : length - 1);
        for (; column >= 0 && column < length; column += forward ? 1 : -1) {
            const char ch = text[static_cast<std::size_t>(column)];
            if (ch != open && ch != close)
                continue;
            if (std::find(skipped.begin(), skipped.end(), column) != skipped.end())
                continue;
            if (ch == bracket) {
                ++depth;
            } else if (depth > 0) {
                --depth;
            } else {
                const TTextPos target{row, column};
                SetCaretAndAnchor(target, target);
                BreakUndoGroup();
                return;
            }
        }
    }
}

// ---- Clipboard ---------------------------------------------------------------

bool TEditorEngine::CanPaste() const {
    // No clipboard object means nothing can be pasted.
    if (!clipboard_)
        return false;
    return (!readOnly_ && clipboard_->HasText()) || clipboard_->HasEditorBlock();
}

void TEditorEngine::CopyToClipboard() {
    TOperation operation(*this);
    if (!SelAvail())
        return;
    // The pieces are handed over as a callable, so the selected text is walked only when
    // SetContent calls it. The encoded selection mode goes alongside it.
    const TTextPieces selected = [this](const TPieceVisitor& visit) {
        ForEachSelectedPiece(visit);
    };
    // A missing clipboard or a failed store throws EClipboardError.
    if (!clipboard_ || !clipboard_->SetContent(selected, EncodeClipboardBlock(selectionMode_)))
        throw EClipboardError(std::string(kClipboardCopyFailed));
}

void TEditorEngine::CutToClipboard() {
    TOperation operation(*this);
    if (!CanEdit() || !SelAvail())
        return;
    // If the copy throws, the exception leaves before the deletion, so the text stays.
    CopyToClipboard();
    DeleteSelectionAsChange(TChangeKind::Cut);
}

void TEditorEngine::PasteFromClipboard() {
    TOperation operation(*this);
    if (!CanEdit() || !clipboard_)
        return;
    TClipboardBlock block;
    // With a block, missing plain text beside it throws EClipboardError. With plain text alone,
    // block.mode keeps the value TClipboardBlock starts with. An empty clipboard does nothing.
    if (const std::optional<std::string> bytes = clipboard_->EditorBlock()) {
        // The block tells how the text was selected; the text is the plain
        // text beside it. Another program may offer a block of this format
        // too: the text is cut as loading cuts a file, so that no CR or NUL
        // gets into a line.
        block.mode = DecodeClipboardBlock(*bytes);
        const std::optional<std::string> text = clipboard_->Text();
        if (!text)
            throw EClipboardError(std::string(kClipboardPasteFailed));
        block.text = LfSeparated(*text);
    } else if (const std::optional<std::string> text = clipboard_->Text()) {
        // Outside text may break its lines in any way.
        block.text = LfSeparated(*text);
    } else {
        return;
    }
    InsertBlock(block, TChangeKind::Paste);
}

void TEditorEngine::InsertBlock(const TClipboardBlock& block, TChangeKind kind) {
    if (SelAvail())
        DeleteSelectionAsChange(kind);
    const TTextPos pos = ClampCaret(caret_);
    switch (block.mode) {
    case TSelectionMode::smColumn: {
        // Each line of a column block goes into the same display column of
        // the next line down; lines are added at the end where needed.
        const std::vector<std::string_view> rows = SplitAtLf(block.text);
        const std::int32_t display = DisplayColumn(pos.line, pos.column);
        const std::int32_t existingLast = std::min(
            pos.line + static_cast<std::int32_t>(rows.size()) - 1, std::max(0, LastLine()));
        std::vector<std::string> lines;
        TTextPos end = pos;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t line = pos.line + static_cast<std::int32_t>(i);
            std::string text =
                line <= LastLine() ? std::string(document_.Line(line)) : std::string();
            const std::int32_t column = line <= LastLine() ? ByteColumn(line, display) : display;
            if (static_cast<std::size_t>(column) > text.size())
                text.append(static_cast<std::size_t>(column) - text.size(), ' ');
            text.insert(static_cast<std::size_t>(column), rows[i]);
            end = {line, column + static_cast<std::int32_t>(rows[i].size())};
            lines.push_back(std::move(text));
        }
        ReplaceLinesWith(pos.line, existingLast, lines, kind);
        SetCaretAndAnchor(end, end);
        return;
    }
    case TSelectionMode::smLine: {
        // Whole lines go in before the caret's line.
        const TTextPos at{pos.line, 0};
        const TTextPos end = Replace(at, at, block.text, kind);
        SetCaretAndAnchor(end, end);
        return;
    }
    case TSelectionMode::smNormal:
        break;
    }
    // As in typing, a caret past the end gets blanks before the inserted text.
    const std::int32_t length = LineLength(pos.line);
    TTextPos at = pos;
    std::string text;
    if (pos.column > length) {
        text.assign(static_cast<std::size_t>(pos.column - length), ' ');
        at.column = length;
    }
    text += block.text;
    const TTextPos end = Replace(at, at, text, kind);
    SetCaretAndAnchor(end, end);
}

void TEditorEngine::DropSelection(TTextPos target, bool copy) {
    TOperation operation(*this);
    if (!CanEdit() || !SelAvail())
        return;
    target = ClampCaret(target);
    const TTextPos begin = ClampToText(BlockBegin());
    const TTextPos end = ClampToText(BlockEnd());
    // Moving a stream selection into itself does nothing; dropping exactly at its begin or end
    // goes ahead.
    if (!copy && selectionMode_ == TSelectionMode::smNormal && target > begin && target < end)
        return;
    // The block is taken before the deletion changes the text.
    const TClipboardBlock block{selectionMode_, SelText()};
    if (!copy) {
        // The target moves with the text that the deletion takes away before it.
        DeleteSelectionAsChange(TChangeKind::DragDrop);
        // After a stream deletion, a target on the end line loses the columns that went before it,
        // and every later target loses the deleted line count. (2,3)..(4,5) with target (4,9)
        // gives (2,7). Line mode takes off the whole lines, and column mode leaves the target as
        // it is.
        if (selectionMode_ == TSelectionMode::smNormal && target >= end) {
            if (target.line == end.line)
                target.column -= end.column - begin.column;
            target.line -= end.line - begin.line;
        } else if (selectionMode_ == TSelectionMode::smLine && target.line > end.line) {
            target.line -= end.line - begin.line + 1;
        }
    }
    SetCaretAndAnchor(target, target);
    InsertBlock(block, TChangeKind::DragDrop);
}

} // namespace quorvel
