#pragma once

#include "bookmarks.h"
#include "buffer_change.h"
#include "columns.h"
#include "custom_highlighter.h"
#include "display_columns.h"
#include "document.h"
#include "line_marks.h"
#include "line_scan.h"
#include "scan_points.h"
#include "text_pieces.h"
#include "text_pos.h"
#include "undo_history.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The text an editor works on: the document, its undo history, the
/// bookmarks and line marks that move with their lines, and the lines' stored
/// highlighter states with their rescans. It knows no caret: the changes that
/// undo records carry the caret places they are handed, and hand them back.
class TTextBuffer {
public:
    TTextBuffer();
    ~TTextBuffer();
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;

    // Text
    const TDocument& Document() const { return document_; }
    std::int32_t LastLine() const { return document_.Count() - 1; }
    /// The line's length; 0 outside the document.
    std::int32_t LineLength(std::int32_t line) const;
    /// `pos` moved onto the text: onto a line, and not past its end.
    TTextPos ClampToText(TTextPos pos) const;
    /// The text between two places, LF between lines, piece by piece in order.
    void ForEachPieceBetween(TTextPos from, TTextPos to, const TPieceVisitor& visit) const;
    std::string TextBetween(TTextPos from, TTextPos to) const;

    // Columns: tabs expand to the next multiple of `tabWidth`.
    TDisplayColumn DisplayColumn(std::int32_t line, TByteColumn byteColumn,
                                 std::int32_t tabWidth) const;
    /// Past the line's end the columns count on as blanks.
    TByteColumn ByteColumn(std::int32_t line, TDisplayColumn displayColumn,
                           std::int32_t tabWidth) const;

    // Replacing the whole text: no undo entry; the history, bookmarks and line
    // marks go, the modified flag stays.
    void Clear();
    /// Throws std::runtime_error and changes nothing when the file cannot be
    /// read. States are known at once for the first `linesToScan` lines.
    void Load(const std::string& path, std::int32_t linesToScan);
    /// Appends `text` as new last lines (cut at its line breaks), without an
    /// undo entry.
    void Append(std::string_view text);

    // Changes recorded for undo. Each is handed the caret and anchor before it.
    /// A new command: its changes are undone together.
    void BeginCommand() { ++commandNumber_; }
    /// The next change starts a new undo group.
    void BreakUndoGroup() { groupBreak_ = true; }
    /// Replaces the text between `from` and `to` by `text` (LF between lines)
    /// and records the change; returns the end of the inserted text.
    TTextPos Replace(TTextPos from, TTextPos to, std::string_view text, TChangeKind kind,
                     const TCaretState& caret);
    /// Gives lines new texts (without line breaks) as one change of its own
    /// group; lines outside the document or unchanged are left out. Throws
    /// std::invalid_argument when a text holds a line break.
    void ReplaceLineTexts(std::vector<TLineText> texts, const TCaretState& caret);
    /// Where the caret is when the current command ends, kept with its changes.
    void SetCaretAfterCommand(const TCaretState& caret);
    /// Take back or apply again one step; return where caret and anchor go,
    /// or nothing when there was no step.
    std::optional<TCaretState> Undo(bool grouped);
    std::optional<TCaretState> Redo(bool grouped);
    const TUndoHistory& History() const { return history_; }
    bool Modified() const { return modified_; }

    // Bookmarks and line marks
    const TBookmarks& Bookmarks() const { return bookmarks_; }
    void SetBookmark(int index, TTextPos pos);
    void RemoveBookmark(int index);
    const TLineMarks& LineMarks() const { return lineMarks_; }
    void SetLineMarks(std::vector<TLineMark> marks);

    // Highlighter and the lines' stored states
    /// Attaches `highlighter` (or none) and scans every line. The highlighter
    /// must stay alive while attached; attach none before destroying it.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const { return highlighter_; }
    /// Runs when the attached highlighter's rules changed, after the change is noted.
    std::function<void()> OnHighlighterChanged;
    bool AllStatesKnown() const;
    bool StateKnown(std::int32_t line) const { return !highlighter_ || line < unknownFrom_; }
    /// Scans on for about `budget`.
    void ScanStates(std::chrono::nanoseconds budget);
    /// Scans on the start states of up to `lines` more lines.
    void ScanStateLines(std::int32_t lines);
    /// Scans on until line `line`'s start state is known.
    void KnowStatesThrough(std::int32_t line);
    /// Where scans of long lines go on from; kept while they are scanned.
    TScanPoints& ScanPoints() const { return scanPoints_; }

    /// What changed since the last call.
    TBufferChange TakeChange();

private:
    class THighlighterLink;

    void ResetAfterReplace();
    /// Replaces without recording; returns the end of the inserted text.
    TTextPos ApplyReplace(TTextPos from, TTextPos to, std::string_view text);
    void ApplyStep(const std::vector<TChangeRecord>& step, bool undo);
    /// Swaps the texts of the lines with the ones the document shows.
    void SwapLineTexts(std::vector<TLineText>& texts);
    void NoteChangedLines(std::int32_t first, std::int32_t last, bool countChanged);
    /// Brings the stored states up to date after the lines `first` to
    /// `oldLast` became `first` to `newLast`; `allKnown` tells whether every
    /// state was known before.
    void RescanAfterChange(std::int32_t first, std::int32_t oldLast, std::int32_t newLast,
                           bool countChanged, bool allKnown);
    void UpdateModified(bool modified);
    void HighlighterChanged();

    TDocument document_;
    /// Counted on demand by const queries, so mutable.
    mutable TDisplayColumns displayColumns_;
    mutable TScanPoints scanPoints_;
    TUndoHistory history_;
    TBookmarks bookmarks_;
    TLineMarks lineMarks_;
    TCustomHighlighter* highlighter_ = nullptr;
    /// The first line whose start state is not known yet while a loaded
    /// file's lines are scanned; from the line count on, all are known.
    std::int32_t unknownFrom_ = 0;
    std::unique_ptr<THighlighterLink> highlighterLink_;
    bool modified_ = false;
    bool groupBreak_ = true;
    std::uint64_t commandNumber_ = 0;
    TBufferChange pending_;
};

} // namespace quorvel
