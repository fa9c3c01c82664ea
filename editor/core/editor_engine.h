#pragma once

#include "char_set.h"
#include "clipboard.h"
#include "columns.h"
#include "editor_commands.h"
#include "editor_listener.h"
#include "editor_options.h"
#include "key_codes.h"
#include "key_table.h"
#include "text_buffer.h"
#include "token_queries.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

class TEditorEngine;

/// The document's line list as the window uses it. Unlike the editing
/// commands these operations work while the editor is read-only and never
/// touch the modified flag.
class TLines {
public:
    explicit TLines(TEditorEngine& engine) : engine_(engine) {}

    std::int32_t Count() const;
    /// The line's text; an empty text for an index outside the document.
    std::string_view operator[](std::int32_t index) const;

    /// Removes all lines; empties the undo history; caret and selection to the start.
    void Clear();
    /// Replaces the lines by the file's; empties the undo history; caret and
    /// selection to the start. Throws std::runtime_error and changes nothing
    /// when the file cannot be read.
    void LoadFromFile(const std::string& path);
    /// Writes the lines into the file through a new file that takes its place
    /// only when complete, so a failed save leaves the old file as it was.
    /// Throws std::runtime_error.
    void SaveToFile(const std::string& path) const;
    /// Writes the lines, each followed by a line break, to `out`.
    void WriteTo(std::ostream& out) const;
    /// Appends `text` as the new last line: no undo entry, caret and modified
    /// flag unchanged, also while read-only. Line breaks inside `text` cut it
    /// into several lines, since a line holds none.
    void Add(std::string_view text);

private:
    TEditorEngine& engine_;
};

/// A selected stretch of one line in display columns (tabs expanded):
/// `from` to `to`, and whether the selection runs on through the line break.
struct TLineSelection {
    TDisplayColumn from;
    TDisplayColumn to;
    bool throughLineEnd = false;
};

/// The editor over a text buffer: caret and selection, view, clipboard, key
/// dispatch and commands; the buffer keeps the text, its undo history,
/// bookmarks and highlighter states. The widget displays it and feeds it
/// keys; everything here works without a display.
class TEditorEngine {
public:
    TEditorEngine();
    ~TEditorEngine();
    TEditorEngine(const TEditorEngine&) = delete;
    TEditorEngine& operator=(const TEditorEngine&) = delete;

    // Document
    TLines& Lines() { return lines_; }
    const TLines& Lines() const { return lines_; }
    const TDocument& Document() const { return buffer_.Document(); }
    /// The lines from `from` to `to` (LF between lines, past-end columns clipped).
    std::string TextBetween(TTextPos from, TTextPos to) const;
    /// The whole text, LF between lines.
    std::string Text() const;

    // Options and state
    TEditorOptions& Options() { return options_; }
    const TEditorOptions& Options() const { return options_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool insertMode);
    bool Modified() const { return buffer_.Modified(); }
    TSelectionMode SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(TSelectionMode mode);

    // Highlighter
    /// Attaches `highlighter` (or none) and scans every line. The highlighter
    /// must stay alive while attached; attach none before destroying it.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const { return buffer_.Highlighter(); }
    /// The token under `pos`, or none without highlighter, past the line's
    /// end or on a line whose start state is not known yet.
    std::optional<TTokenAtPos> TokenAt(TTextPos pos) const;
    /// Where scans of long lines go on from; kept while they are scanned.
    TScanPoints& ScanPoints() const { return buffer_.ScanPoints(); }

    // The start states of a loaded file's lines are known at once for the
    // first screen; the rest are scanned in slices between other work, while
    // the editor answers. Lines whose state is not known yet have no colours.
    /// Every line's start state is known (always without highlighter).
    bool AllStatesKnown() const { return buffer_.AllStatesKnown(); }
    bool StateKnown(std::int32_t line) const { return buffer_.StateKnown(line); }
    /// Scans on for about `budget`; the listeners hear of the lines whose
    /// states became known.
    void ScanStates(std::chrono::nanoseconds budget);
    /// Scans on the start states of up to `lines` more lines.
    void ScanStateLines(std::int32_t lines);
    /// Scans on until every state is known.
    void KnowAllStates();
    /// The characters words are made of on line `line`: the highlighter's in
    /// the state the line starts in (the first line's while the line's is not
    /// known yet), or letters, digits, "_" and the codes from 128 up without
    /// a highlighter.
    TCharSet WordCharsAt(std::int32_t line) const;
    /// The characters words are made of in the whole text, for a search of
    /// whole words: those of the first line.
    TCharSet WordChars() const;

    // Caret and selection
    TTextPos CaretPos() const { return caret_; }
    TTextPos SelectionAnchor() const { return anchor_; }
    /// Moves the caret; with `extendSelection` the anchor stays, else it follows.
    void MoveCaretTo(TTextPos pos, bool extendSelection = false);
    void SetSelection(TTextPos anchor, TTextPos caret);
    /// Selects the word at `pos` (double-click).
    void SelectWordAt(TTextPos pos);
    bool SelAvail() const;
    /// The selected text, LF between lines.
    std::string SelText() const;
    /// The same text piece by piece, in order: what copying hands over.
    void ForEachSelectedPiece(const TPieceVisitor& visit) const;
    /// The start and end of the selection in text order.
    TTextPos BlockBegin() const;
    TTextPos BlockEnd() const;
    /// The selected part of `line`, or none.
    std::optional<TLineSelection> SelectionOnLine(std::int32_t line) const;

    // Columns: tabs expand to the next multiple of the tab width.
    TDisplayColumn DisplayColumn(std::int32_t line, TByteColumn byteColumn) const;
    /// The display column of a place (whose column counts bytes).
    TDisplayColumn DisplayColumn(TTextPos pos) const {
        return DisplayColumn(pos.line, TByteColumn(pos.column));
    }
    /// The byte column at `displayColumn`; past the line's end the columns
    /// count on as blanks.
    TByteColumn ByteColumn(std::int32_t line, TDisplayColumn displayColumn) const;
    /// `text` with its tabs expanded to blanks, as it is displayed.
    std::string ExpandTabs(std::string_view text) const;

    // Commands
    void ExecuteCommand(TEditorCommand command);
    /// Types one character at the caret (codes below 32 and 127 are never typed).
    void TypeChar(char ch);
    /// Types each character of `text` as one change (input methods).
    void TypeText(std::string_view text);
    /// A key press: the key-down hook first, then the key table. Returns true
    /// when the table holds the key (its command ran); then the key produces
    /// no character.
    bool KeyDown(std::uint16_t key, TShiftState shift);
    /// Runs first for every key; it may set the key to 0 to swallow it.
    std::function<void(std::uint16_t& key, TShiftState shift)> OnKeyDown;
    std::span<const TKeyBinding> Keystrokes() const { return keystrokes_; }

    // The standard edit operations and their enabled states
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    /// Deletes the selection as one change, also while read-only.
    void DeleteSelection();
    void SelectAll();
    void Undo();
    void Redo();
    bool CanCut() const { return SelAvail(); }
    bool CanCopy() const { return SelAvail(); }
    bool CanPaste() const;
    bool CanDelete() const { return true; }
    bool CanSelectAll() const { return true; }
    bool CanUndo() const { return !readOnly_ && !History().UndoList().Empty(); }
    bool CanRedo() const { return !readOnly_ && !History().RedoList().Empty(); }
    void SetClipboard(TClipboard* clipboard) { clipboard_ = clipboard; }
    /// Moves (or with `copy` copies) the selected text to `target` as one change.
    void DropSelection(TTextPos target, bool copy);
    /// Gives lines new texts (without line breaks) as one change, undone in
    /// one step, and then selects `anchor` to `caret`. The lines must be in
    /// ascending order; their count stays. Does nothing while read-only.
    void ReplaceLineTexts(std::vector<TLineText> texts, TTextPos anchor, TTextPos caret);

    const TUndoHistory& History() const { return buffer_.History(); }
    const TBookmarks& Bookmarks() const { return buffer_.Bookmarks(); }

    /// Notes shown beside lines; they move with their lines and go when the
    /// document is replaced.
    const TLineMarks& LineMarks() const { return buffer_.LineMarks(); }
    void SetLineMarks(std::vector<TLineMark> marks);
    void ClearLineMarks() { SetLineMarks({}); }

    /// Runs when help is asked for at the caret (`ecContextHelp`).
    std::function<void()> OnContextHelp;

    // View: the widget sets the page size and follows the top line.
    std::int32_t TopLine() const { return topLine_; }
    void SetTopLine(std::int32_t line);
    std::int32_t LinesInWindow() const { return linesInWindow_; }
    void SetLinesInWindow(std::int32_t lines);

    void AddListener(TEditorListener* listener);
    void RemoveListener(TEditorListener* listener);

private:
    friend class TLines;
    // The command table's handlers call the commands below.
    friend std::span<const TEditorCommandRow> EditorCommandTable();

    /// One public operation: its text changes share a command number (undone
    /// together), and the listeners hear of everything once, when it ends.
    class TOperation {
    public:
        explicit TOperation(TEditorEngine& engine);
        ~TOperation();
        TOperation(const TOperation&) = delete;
        TOperation& operator=(const TOperation&) = delete;

    private:
        TEditorEngine& engine_;
    };

    // Lines operations
    void ClearLines();
    void LoadLines(const std::string& path);
    void AppendLine(std::string_view text);
    /// Caret, selection and view to the start after the whole text was replaced.
    void ResetAfterReplace();

    // Editing primitives
    std::int32_t LastLine() const { return buffer_.LastLine(); }
    std::int32_t LineLength(std::int32_t line) const { return buffer_.LineLength(line); }
    TTextPos ClampToText(TTextPos pos) const { return buffer_.ClampToText(pos); }
    TTextPos ClampCaret(TTextPos pos) const;
    /// Replaces the text between `from` and `to` by `text` (LF between lines)
    /// and records the change with the caret; returns the end of the inserted text.
    TTextPos Replace(TTextPos from, TTextPos to, std::string_view text, TChangeKind kind) {
        return buffer_.Replace(from, to, text, kind, {caret_, anchor_});
    }
    void ReplaceLinesWith(std::int32_t first, std::int32_t last,
                          const std::vector<std::string>& lines, TChangeKind kind);
    /// Puts caret and anchor where an undo or redo step says.
    void RestoreCaret(const std::optional<TCaretState>& caret);
    bool CanEdit() const { return !readOnly_; }

    // Movements: where a command takes the caret from `pos`
    TTextPos CharLeftOf(TTextPos pos) const;
    TTextPos CharRightOf(TTextPos pos) const;
    /// `lines` lines up (negative) or down, in the same display column.
    TTextPos LinesAway(TTextPos pos, std::int32_t lines) const;
    TTextPos PageTopOf(TTextPos pos) const;
    TTextPos PageBottomOf(TTextPos pos) const;
    TTextPos TextEnd() const;
    /// Moves caret and view by `pages` pages up (negative) or down.
    void MovePage(std::int32_t pages);

    // Commands
    void TypeCharAt(unsigned char ch);
    void DeleteChar();
    void DeleteLastChar();
    void DeleteWordAfter();
    void DeleteWordBefore();
    void DeleteLine();
    void DeleteToEndOfLine();
    void InsertLineBreak(bool moveCaret);
    void InsertTab();
    void ShiftTab();
    void BlockIndent(bool indent);
    void GotoMarker(int index);
    void SetMarker(int index);
    void MatchBracket();
    void ScrollBy(std::int32_t lines);
    void DeleteSelectionAsChange(TChangeKind kind);
    void InsertBlock(const TClipboardBlock& block, TChangeKind kind);

    /// The display columns a column selection spans, left and right.
    std::pair<TDisplayColumn, TDisplayColumn> ColumnSpan() const;
    /// The bytes of `line` between two display columns, clipped to the line.
    std::pair<std::size_t, std::size_t> BytesBetween(std::int32_t line, TDisplayColumn left,
                                                     TDisplayColumn right) const;

    // Words
    TTextPos WordLeftOf(TTextPos pos) const;
    TTextPos WordRightOf(TTextPos pos) const;

    // Caret, view and notices
    void SetCaretAndAnchor(TTextPos caret, TTextPos anchor);
    /// Marks the lines of the selection for repainting.
    void NoteSelectionLines();
    void EnsureCaretVisible();
    void BreakUndoGroup() { buffer_.BreakUndoGroup(); }
    void Flush();

    TTextBuffer buffer_;
    TLines lines_{*this};
    TEditorOptions options_;
    TClipboard* clipboard_ = nullptr;
    std::vector<TEditorListener*> listeners_;
    std::span<const TKeyBinding> keystrokes_;

    TTextPos caret_;
    TTextPos anchor_;
    TSelectionMode selectionMode_ = TSelectionMode::smNormal;
    bool readOnly_ = false;
    bool insertMode_ = true;
    std::int32_t topLine_ = 0;
    std::int32_t linesInWindow_ = 1;

    int operationDepth_ = 0;
    TEditorChange pending_;
};

} // namespace quorvel
