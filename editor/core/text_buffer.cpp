/*
 * Holds a document's text together with its undo history, bookmarks, line marks, display-column
 * cache, resume points and highlighter line states. It gathers in pending_ what views must redraw
 * until TakeChange hands it over. Replace records a range edit and applies it through
 * ApplyReplace, while ReplaceLineTexts swaps whole lines through SwapLineTexts; Undo and Redo
 * replay records through the same two paths. States are known below unknownFrom_, and
 * RescanAfterChange moves that boundary with each edit.
 */
#include "text_buffer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel {

/// Forwards the highlighter's change notice to the buffer.
class TTextBuffer::THighlighterLink final : public THighlighterObserver {
public:
    explicit THighlighterLink(TTextBuffer& buffer) : buffer_(buffer) {}
    void HighlighterChanged() override { buffer_.HighlighterChanged(); }

private:
    TTextBuffer& buffer_;
};

// The buffer owns the link and removes it from the highlighter in the destructor and in
// SetHighlighter, so a highlighter is not left holding the link of a destroyed buffer.
TTextBuffer::TTextBuffer() : highlighterLink_(std::make_unique<THighlighterLink>(*this)) {}

TTextBuffer::~TTextBuffer() {
    if (highlighter_)
        highlighter_->RemoveObserver(highlighterLink_.get());
}

// ---- Text --------------------------------------------------------------------

std::int32_t TTextBuffer::LineLength(std::int32_t line) const {
    // A line outside the document has length 0, so callers may ask about any index.
    if (line < 0 || line >= document_.Count())
        return 0;
    return static_cast<std::int32_t>(document_.Line(line).size());
}

TTextPos TTextBuffer::ClampToText(TTextPos pos) const {
    if (document_.Count() == 0)
        return {};
    pos.line = std::clamp(pos.line, 0, LastLine());
    pos.column = std::clamp(pos.column, 0, LineLength(pos.line));
    return pos;
}

std::string TTextBuffer::TextBetween(TTextPos from, TTextPos to) const {
    return JoinPieces([&](const TPieceVisitor& visit) { ForEachPieceBetween(from, to, visit); });
}

void TTextBuffer::ForEachPieceBetween(TTextPos from, TTextPos to,
                                      const TPieceVisitor& visit) const {
    if (document_.Count() == 0)
        return;
    from = ClampToText(from);
    to = ClampToText(to);
    if (to < from)
        std::swap(from, to);
    const auto column = [](std::int32_t c) { return static_cast<std::size_t>(c); };
    if (from.line == to.line) {
        visit(
            document_.Line(from.line).substr(column(from.column), column(to.column - from.column)));
        return;
    }
    visit(document_.Line(from.line).substr(column(from.column)));
    for (std::int32_t line = from.line + 1; line < to.line; ++line) {
        visit("\n");
        visit(document_.Line(line));
    }
    visit("\n");
    visit(document_.Line(to.line).substr(0, column(to.column)));
}

TDisplayColumn TTextBuffer::DisplayColumn(std::int32_t line, TByteColumn byteColumn,
                                          std::int32_t tabWidth) const {
    // A line that is not there counts as empty: every column a blank.
    if (line < 0 || line >= document_.Count())
        return TDisplayColumn(byteColumn.Value());
    // The cache is given the tab width on every call, since each call may bring another width.
    displayColumns_.SetTabWidth(tabWidth);
    return displayColumns_.DisplayColumn({line, document_.Version(), document_.Line(line)},
                                         byteColumn);
}

TByteColumn TTextBuffer::ByteColumn(std::int32_t line, TDisplayColumn displayColumn,
                                    std::int32_t tabWidth) const {
    if (line < 0 || line >= document_.Count())
        return TByteColumn(displayColumn.Value());
    displayColumns_.SetTabWidth(tabWidth);
    return displayColumns_.ByteColumn({line, document_.Version(), document_.Line(line)},
                                      displayColumn);
}

// ---- Replacing the whole text ------------------------------------------------

void TTextBuffer::ResetAfterReplace() {
    // The history and marks refer to text that is gone, so they are cleared, and the next edit
    // opens a new undo group.
    history_.Clear();
    bookmarks_.Clear();
    if (!lineMarks_.Empty()) {
        lineMarks_.Clear();
        pending_.lineMarksChanged = true;
    }
    groupBreak_ = true;
    pending_.lineCountChanged = true;
    // std::max keeps the end of the redraw range at 0 or above.
    pending_.AddLines(0, std::max(0, LastLine()));
    pending_.statusChanged = true;
    pending_.bookmarksChanged = true;
}

void TTextBuffer::Clear() {
    document_.Clear();
    unknownFrom_ = 0;
    ResetAfterReplace();
}

void TTextBuffer::Load(const std::string& path, std::int32_t linesToScan) {
    document_.LoadFromFile(path);
    // The old document's undo history goes before the scan, not after it.
    ResetAfterReplace();
    unknownFrom_ = 0;
    if (highlighter_) {
        // The first screen at once; the rest in slices, so the window answers.
        unknownFrom_ = BeginScanOfAllLines(document_, *highlighter_);
        // The scan goes on from the line BeginScanOfAllLines left for linesToScan lines.
        // ScanStates carries on from the returned boundary.
        unknownFrom_ =
            ScanOnFrom(document_, *highlighter_, unknownFrom_, linesToScan, &scanPoints_);
    }
}

void TTextBuffer::Append(std::string_view text) {
    std::vector<std::string_view> pieces;
    if (text.find_first_of(kLineBreakBytes) == std::string_view::npos)
        pieces.push_back(text);
    else
        SplitLines(text, [&](std::string_view line) { pieces.push_back(line); });
    const std::int32_t first = document_.Count();
    // This is read before inserting, because the new lines raise the count and would make the
    // states look unknown.
    const bool allKnown = AllStatesKnown();
    document_.InsertLines(first, pieces);
    NoteChangedLines(first, LastLine(), true);
    RescanAfterChange(first, first - 1, LastLine(), true, allKnown);
}

// ---- Changes -----------------------------------------------------------------

TTextPos TTextBuffer::ApplyReplace(TTextPos from, TTextPos to, std::string_view text) {
    const bool allKnown = AllStatesKnown();
    bool countChanged = false;
    // An empty document first gets one empty line, so positions clamp into a line and the edit has
    // a line to go into.
    if (document_.Count() == 0) {
        document_.InsertLines(0, {std::string_view()});
        countChanged = true;
    }
    from = ClampToText(from);
    to = ClampToText(to);
    if (from.line == to.line && text.find('\n') == std::string_view::npos) {
        // Within one line: only the bytes behind the change move, which keeps
        // a key on a very long line cheap.
        document_.ReplaceInLine(from.line, static_cast<std::size_t>(from.column),
                                static_cast<std::size_t>(to.column), text);
        // Both caches hear of the edit with the new version. The scan points also get the removed
        // and inserted byte counts, so points behind the edit move with their bytes.
        displayColumns_.LineEdited(from.line, from.column, document_.Version());
        scanPoints_.LineEdited(from.line, from.column, to.column - from.column,
                               static_cast<std::int32_t>(text.size()), document_.Version());
        const TTextPos end{from.line, from.column + static_cast<std::int32_t>(text.size())};
        NoteChangedLines(from.line, from.line, countChanged);
        RescanAfterChange(from.line, from.line, from.line, countChanged, allKnown);
        return end;
    }
    // The new text is cut at each LF. The first piece joins the head of the first line, and the
    // last piece takes the tail of the last line.
    const std::vector<std::string_view> pieces = SplitAtLf(text);
    const std::string_view firstLine = document_.Line(from.line);
    const std::string_view lastLine = document_.Line(to.line);
    std::string head(firstLine.substr(0, static_cast<std::size_t>(from.column)));
    head += pieces.front();
    const std::string tail(lastLine.substr(static_cast<std::size_t>(to.column)));
    const std::int32_t oldCount = to.line - from.line + 1;
    const auto newCount = static_cast<std::int32_t>(pieces.size());
    // Replacing {1, 5} to {3, 2} with x, a line break and y gives two new lines for three old
    // ones, with the end at {2, 1}.
    const TTextPos end{
        from.line + newCount - 1,
        static_cast<std::int32_t>(newCount == 1 ? head.size() : pieces.back().size())};
    std::string last;
    if (newCount == 1) {
        head += tail;
    } else {
        last = std::string(pieces.back());
        last += tail;
    }

    // Lines are rewritten in place as far as both counts go; the rest are
    // inserted or deleted behind them.
    const std::int32_t common = std::min(oldCount, newCount);
    // Indices 0 and newCount - 1 are the joined first and last lines. For a single piece, index 0
    // is head, which already holds the tail.
    const auto pieceText = [&](std::int32_t i) -> std::string_view {
        if (i == 0)
            return head;
        if (i == newCount - 1)
            return last;
        return pieces[static_cast<std::size_t>(i)];
    };
    for (std::int32_t i = 0; i < common; ++i)
        document_.SetLine(from.line + i, pieceText(i));
    if (newCount > oldCount) {
        std::vector<std::string_view> added;
        added.reserve(static_cast<std::size_t>(newCount - common));
        for (std::int32_t i = common; i < newCount; ++i)
            added.push_back(pieceText(i));
        document_.InsertLines(from.line + common, added);
        // A bookmark keeps to its text: text inserted at a line's start pushes it down.
        const std::int32_t firstPushed = from.column == 0 ? from.line : from.line + 1;
        bookmarks_.LinesInserted(firstPushed, newCount - oldCount);
        pending_.bookmarksChanged = true;
        if (lineMarks_.LinesInserted(firstPushed, newCount - oldCount))
            pending_.lineMarksChanged = true;
        countChanged = true;
    } else if (oldCount > newCount) {
        document_.DeleteLines(from.line + common, oldCount - common);
        // Only when the removal runs from a line start to a line start does the first removed line
        // itself go. Otherwise the first line survives as the joined line, and lines from
        // from.line + newCount vanish.
        const bool wholeLines = from.column == 0 && to.column == 0;
        const std::int32_t firstGone = wholeLines ? from.line : from.line + newCount;
        if (bookmarks_.LinesDeleted(firstGone, oldCount - newCount))
            pending_.bookmarksChanged = true;
        if (lineMarks_.LinesDeleted(firstGone, oldCount - newCount))
            pending_.lineMarksChanged = true;
        countChanged = true;
    }
    NoteChangedLines(from.line, end.line, countChanged);
    // The old and new last lines tell RescanAfterChange how far the boundary of an unfinished scan
    // shifts.
    RescanAfterChange(from.line, to.line, end.line, countChanged, allKnown);
    return end;
}

TTextPos TTextBuffer::Replace(TTextPos from, TTextPos to, std::string_view text, TChangeKind kind,
                              const TCaretState& caret) {
    from = ClampToText(from);
    to = ClampToText(to);
    if (to < from)
        std::swap(from, to);
    TChangeRecord record;
    record.removed = TextBetween(from, to);
    // An edit that removes and inserts nothing leaves no record and does not set the modified
    // flag.
    if (record.removed.empty() && text.empty())
        return from;
    record.kind = kind;
    record.command = commandNumber_;
    // groupBreak_ decides whether this record opens an undo group. It is cleared afterwards, so
    // following edits join that group until something breaks it.
    record.startsGroup = groupBreak_;
    // Undoing the first insertion into an empty document uses this to remove the line that
    // ApplyReplace had to add.
    record.documentWasEmpty = document_.Count() == 0;
    record.start = from;
    record.inserted = std::string(text);
    record.before = caret;
    // Before and after both start as the given caret. SetCaretAfterCommand sets the real caret
    // once the command is done.
    record.after = caret;
    const TTextPos end = ApplyReplace(from, to, text);
    history_.Add(std::move(record));
    groupBreak_ = false;
    UpdateModified(true);
    pending_.statusChanged = true;
    return end;
}

void TTextBuffer::ReplaceLineTexts(std::vector<TLineText> texts, const TCaretState& caret) {
    for (const TLineText& line : texts)
        if (line.text.find_first_of(kLineBreakBytes) != std::string::npos)
            throw std::invalid_argument("a line text holds a line break");
    // Entries for lines outside the document, or that match the current text, are dropped; if none
    // remain, nothing is recorded.
    std::erase_if(texts, [this](const TLineText& line) {
        return line.line < 0 || line.line > LastLine() || document_.Line(line.line) == line.text;
    });
    if (texts.empty())
        return;
    TChangeRecord record;
    record.kind = TChangeKind::Replace;
    record.command = commandNumber_;
    record.startsGroup = true;
    record.start = {texts.front().line, 0};
    record.before = caret;
    // Only the changed lines' old texts are kept: the new ones are the document's.
    SwapLineTexts(texts);
    // The record owns the swapped-out old texts. Undo and redo swap them with the document again,
    // and each swap turns the vector into the other side's texts.
    record.lineTexts = std::make_shared<std::vector<TLineText>>(std::move(texts));
    history_.Add(std::move(record));
    UpdateModified(true);
    pending_.statusChanged = true;
}

void TTextBuffer::SwapLineTexts(std::vector<TLineText>& texts) {
    for (TLineText& line : texts) {
        std::string shown(document_.Line(line.line));
        // Each line is rescanned on its own, so whether all states are known is read anew before
        // each line changes.
        const bool allKnown = AllStatesKnown();
        document_.SetLine(line.line, line.text);
        line.text = std::move(shown);
        RescanAfterChange(line.line, line.line, line.line, false, allKnown);
    }
    NoteChangedLines(texts.front().line, texts.back().line, false);
}

void TTextBuffer::SetCaretAfterCommand(const TCaretState& caret) {
    // Only a record of the current command takes the caret. After an edit that recorded nothing,
    // the top record belongs to an earlier command and is left alone.
    if (history_.UndoList().Size() > 0 && history_.UndoList().Top().command == commandNumber_)
        history_.UndoList().Top().after = caret;
}

namespace {
/// Where `text` ends when it is inserted at `start`.
TTextPos EndOf(TTextPos start, std::string_view text) {
    // Inserting ab, a line break and cde at {2, 4} ends at {3, 3}. Without a line break, only the
    // column grows by the text's size.
    const std::size_t lastLf = text.rfind('\n');
    if (lastLf == std::string_view::npos)
        return {start.line, start.column + static_cast<std::int32_t>(text.size())};
    return {start.line + static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')),
            static_cast<std::int32_t>(text.size() - lastLf - 1)};
}
} // namespace

void TTextBuffer::ApplyStep(const std::vector<TChangeRecord>& step, bool undo) {
    for (const TChangeRecord& record : step) {
        if (record.lineTexts) {
            SwapLineTexts(*record.lineTexts);
            continue;
        }
        if (undo) {
            // Undo replaces the inserted text, from its start to where it ends, with the removed
            // text; redo below does the reverse.
            ApplyReplace(record.start, EndOf(record.start, record.inserted), record.removed);
            // Undoing the first change of an empty document empties it again,
            // so that it is written as zero bytes.
            if (record.documentWasEmpty && document_.Count() == 1 && LineLength(0) == 0) {
                document_.DeleteLines(0, 1);
                NoteChangedLines(0, 0, true);
            }
        } else {
            ApplyReplace(record.start, EndOf(record.start, record.removed), record.inserted);
        }
    }
    BreakUndoGroup();
    pending_.statusChanged = true;
}

std::optional<TCaretState> TTextBuffer::Undo(bool grouped) {
    if (history_.UndoList().Empty())
        return std::nullopt;
    const std::vector<TChangeRecord> step = history_.TakeUndoStep(grouped);
    ApplyStep(step, true);
    // The modified flag stays set while undo records remain or the undo list reports an overflow.
    UpdateModified(!history_.UndoList().Empty() || history_.UndoList().Overflowed());
    // The caret returned is the one stored before the step's last record.
    return step.back().before;
}

std::optional<TCaretState> TTextBuffer::Redo(bool grouped) {
    if (history_.RedoList().Empty())
        return std::nullopt;
    const std::vector<TChangeRecord> step = history_.TakeRedoStep(grouped);
    ApplyStep(step, false);
    UpdateModified(true);
    return step.back().after;
}

void TTextBuffer::UpdateModified(bool modified) {
    if (modified_ != modified) {
        modified_ = modified;
        pending_.statusChanged = true;
    }
}

// ---- Bookmarks and line marks ------------------------------------------------

void TTextBuffer::SetBookmark(int index, TTextPos pos) {
    bookmarks_.Set(index, pos);
    pending_.bookmarksChanged = true;
}

void TTextBuffer::RemoveBookmark(int index) {
    bookmarks_.Remove(index);
    pending_.bookmarksChanged = true;
}

void TTextBuffer::SetLineMarks(std::vector<TLineMark> marks) {
    lineMarks_.Set(std::move(marks));
    pending_.lineMarksChanged = true;
}

// ---- Highlighter and states --------------------------------------------------

void TTextBuffer::SetHighlighter(TCustomHighlighter* highlighter) {
    if (highlighter_)
        highlighter_->RemoveObserver(highlighterLink_.get());
    highlighter_ = highlighter;
    // Resume points rest on the old highlighter's states, so they are dropped. All lines are then
    // scanned at once, and every line is redrawn.
    scanPoints_.Clear();
    if (highlighter_) {
        highlighter_->AddObserver(highlighterLink_.get());
        ScanAllLines(document_, *highlighter_);
        unknownFrom_ = document_.Count();
    }
    pending_.highlighterChanged = true;
    pending_.AddLines(0, LastLine());
}

void TTextBuffer::HighlighterChanged() {
    // Kept points and drawn colours no longer hold. No states are rescanned here; the notice is
    // passed on to OnHighlighterChanged when one is set.
    scanPoints_.Clear();
    pending_.highlighterChanged = true;
    pending_.AddLines(0, LastLine());
    if (OnHighlighterChanged)
        OnHighlighterChanged();
}

bool TTextBuffer::AllStatesKnown() const {
    return !highlighter_ || unknownFrom_ >= document_.Count();
}

void TTextBuffer::ScanStates(std::chrono::nanoseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    // Lines are short next to a clock read; a slice ends within some of them.
    constexpr std::int32_t kLinesPerClockRead = 256;
    // The do-while scans at least one batch, even with a zero budget. With a 2 ms budget, the
    // clock is read after each 256 lines and the slice ends once 2 ms have passed.
    do {
        ScanStateLines(kLinesPerClockRead);
    } while (!AllStatesKnown() && std::chrono::steady_clock::now() < deadline);
}

void TTextBuffer::ScanStateLines(std::int32_t lines) {
    if (AllStatesKnown())
        return;
    // The first line's state comes from the highlighter alone.
    if (unknownFrom_ == 0)
        unknownFrom_ = BeginScanOfAllLines(document_, *highlighter_);
    const std::int32_t first = unknownFrom_;
    unknownFrom_ = ScanOnFrom(document_, *highlighter_, unknownFrom_, lines, &scanPoints_);
    // The line before too: the state its next line starts in colours its end
    // where it is painted only in part.
    pending_.AddLines(first - 1, unknownFrom_ - 1);
}

void TTextBuffer::KnowStatesThrough(std::int32_t line) {
    if (!StateKnown(line))
        ScanStateLines(line + 1 - unknownFrom_);
}

void TTextBuffer::RescanAfterChange(std::int32_t first, std::int32_t oldLast, std::int32_t newLast,
                                    bool countChanged, bool allKnown) {
    if (!highlighter_)
        return;
    const auto noteStates = [this](TLineRange changed) {
        pending_.AddLines(changed.first, changed.last);
    };
    // If every state was known before the change, UpdateStates gets no boundary, and all states
    // count as known afterwards.
    if (allKnown) {
        noteStates(UpdateStates(document_, *highlighter_, first, newLast, countChanged, nullptr,
                                &scanPoints_));
        unknownFrom_ = document_.Count();
        return;
    }
    // The unfinished scan reaches lines behind its place in its turn.
    if (first >= unknownFrom_)
        return;
    if (oldLast < unknownFrom_)
        unknownFrom_ += newLast - oldLast;
    else
        unknownFrom_ = newLast + 1;
    // The boundary is passed by address, so UpdateStates can move it. The lines it reports are
    // redrawn.
    noteStates(UpdateStates(document_, *highlighter_, first, newLast, countChanged, &unknownFrom_,
                            &scanPoints_));
}

void TTextBuffer::NoteChangedLines(std::int32_t first, std::int32_t last, bool countChanged) {
    pending_.AddLines(first, last);
    if (countChanged)
        pending_.lineCountChanged = true;
}

TBufferChange TTextBuffer::TakeChange() {
    // The gathered change is handed over and replaced by an empty one, so each change is taken
    // once.
    return std::exchange(pending_, TBufferChange{});
}

} // namespace quorvel
