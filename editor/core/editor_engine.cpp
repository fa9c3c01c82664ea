#include "editor_engine.h"

#include <algorithm>
#include <utility>

namespace quorvel {

/// Forwards the highlighter's change notice to the engine.
class TEditorEngine::THighlighterLink final : public THighlighterObserver {
public:
    explicit THighlighterLink(TEditorEngine& engine) : engine_(engine) {}
    void HighlighterChanged() override { engine_.HighlighterChanged(); }

private:
    TEditorEngine& engine_;
};

TEditorEngine::TOperation::TOperation(TEditorEngine& engine) : engine_(engine) {
    if (engine_.operationDepth_++ == 0)
        ++engine_.commandNumber_;
}

TEditorEngine::TOperation::~TOperation() {
    if (--engine_.operationDepth_ == 0)
        engine_.Flush();
}

TEditorEngine::TEditorEngine()
    : highlighterLink_(std::make_unique<THighlighterLink>(*this)), keystrokes_(DefaultKeyTable()) {}

TEditorEngine::~TEditorEngine() {
    if (highlighter_)
        highlighter_->RemoveObserver(highlighterLink_.get());
}

// ---- Lines -------------------------------------------------------------------

std::int32_t TLines::Count() const {
    return engine_.document_.Count();
}
std::string_view TLines::operator[](std::int32_t index) const {
    if (index < 0 || index >= engine_.document_.Count())
        return {};
    return engine_.document_.Line(index);
}
void TLines::Clear() {
    engine_.ClearLines();
}
void TLines::LoadFromFile(const std::string& path) {
    engine_.LoadLines(path);
}
void TLines::SaveToFile(const std::string& path) const {
    engine_.document_.SaveToFile(path);
}
void TLines::WriteTo(std::ostream& out) const {
    engine_.document_.WriteTo(out);
}
void TLines::Add(std::string_view text) {
    engine_.AppendLine(text);
}

void TEditorEngine::ResetAfterReplace() {
    history_.Clear();
    bookmarks_.Clear();
    if (!lineMarks_.Empty()) {
        lineMarks_.Clear();
        pending_.lineMarksChanged = true;
    }
    caret_ = anchor_ = TTextPos{};
    topLine_ = 0;
    groupBreak_ = true;
    pending_.lineCountChanged = true;
    pending_.AddLines(0, std::max(0, LastLine()));
    pending_.caretMoved = pending_.statusChanged = pending_.viewChanged = true;
    pending_.bookmarksChanged = true;
}

void TEditorEngine::SetLineMarks(std::vector<TLineMark> marks) {
    TOperation operation(*this);
    lineMarks_.Set(std::move(marks));
    pending_.lineMarksChanged = true;
}

void TEditorEngine::ClearLines() {
    TOperation operation(*this);
    document_.Clear();
    unknownFrom_ = 0;
    ResetAfterReplace();
}

void TEditorEngine::LoadLines(const std::string& path) {
    TOperation operation(*this);
    document_.LoadFromFile(path);
    // The old document's undo history goes before the scan, not after it.
    ResetAfterReplace();
    unknownFrom_ = 0;
    if (highlighter_) {
        // The first screen at once; the rest in slices, so the window answers.
        unknownFrom_ = BeginScanOfAllLines(document_, *highlighter_);
        unknownFrom_ = ScanOnFrom(document_, *highlighter_, unknownFrom_, linesInWindow_);
    }
}

void TEditorEngine::AppendLine(std::string_view text) {
    TOperation operation(*this);
    std::vector<std::string_view> pieces;
    if (text.find_first_of(kLineBreakBytes) == std::string_view::npos)
        pieces.push_back(text);
    else
        SplitLines(text, [&](std::string_view line) { pieces.push_back(line); });
    const std::int32_t first = document_.Count();
    const bool allKnown = AllStatesKnown();
    document_.InsertLines(first, pieces);
    NoteLines(first, LastLine(), true);
    RescanAfterChange(first, first - 1, LastLine(), true, allKnown);
}

// ---- State -------------------------------------------------------------------

void TEditorEngine::SetReadOnly(bool readOnly) {
    TOperation operation(*this);
    if (readOnly_ != readOnly) {
        readOnly_ = readOnly;
        pending_.statusChanged = true;
    }
}

void TEditorEngine::SetInsertMode(bool insertMode) {
    TOperation operation(*this);
    if (insertMode_ != insertMode) {
        insertMode_ = insertMode;
        pending_.statusChanged = true;
    }
}

void TEditorEngine::SetSelectionMode(TSelectionMode mode) {
    TOperation operation(*this);
    if (selectionMode_ != mode) {
        // The selection as it showed and as it shows now both need repainting.
        NoteSelectionLines();
        selectionMode_ = mode;
        pending_.caretMoved = pending_.statusChanged = true;
        NoteSelectionLines();
    }
    BreakUndoGroup();
}

void TEditorEngine::UpdateModified(bool modified) {
    if (modified_ != modified) {
        modified_ = modified;
        pending_.statusChanged = true;
    }
}

// ---- Highlighter -------------------------------------------------------------

void TEditorEngine::SetHighlighter(TCustomHighlighter* highlighter) {
    TOperation operation(*this);
    if (highlighter_)
        highlighter_->RemoveObserver(highlighterLink_.get());
    highlighter_ = highlighter;
    if (highlighter_) {
        highlighter_->AddObserver(highlighterLink_.get());
        ScanAllLines(document_, *highlighter_);
        unknownFrom_ = document_.Count();
    }
    pending_.highlighterChanged = true;
    pending_.AddLines(0, LastLine());
}

void TEditorEngine::HighlighterChanged() {
    TOperation operation(*this);
    pending_.highlighterChanged = true;
    pending_.AddLines(0, LastLine());
}

std::optional<TTokenAtPos> TEditorEngine::StyleAt(TTextPos pos) const {
    if (!highlighter_ || !StateKnown(pos.line))
        return std::nullopt;
    return TokenAt(document_, *highlighter_, pos);
}

bool TEditorEngine::AllStatesKnown() const {
    return !highlighter_ || unknownFrom_ >= document_.Count();
}

void TEditorEngine::ScanStates(std::chrono::nanoseconds budget) {
    TOperation operation(*this);
    const auto deadline = std::chrono::steady_clock::now() + budget;
    // Lines are short next to a clock read; a slice ends within some of them.
    constexpr std::int32_t kLinesPerClockRead = 256;
    do {
        ScanStateLines(kLinesPerClockRead);
    } while (!AllStatesKnown() && std::chrono::steady_clock::now() < deadline);
}

void TEditorEngine::ScanStateLines(std::int32_t lines) {
    if (AllStatesKnown())
        return;
    TOperation operation(*this);
    // The first line's state comes from the highlighter alone.
    if (unknownFrom_ == 0)
        unknownFrom_ = BeginScanOfAllLines(document_, *highlighter_);
    const std::int32_t first = unknownFrom_;
    unknownFrom_ = ScanOnFrom(document_, *highlighter_, unknownFrom_, lines);
    // The line before too: the state its next line starts in colours its end
    // where it is painted only in part.
    NoteStates({first - 1, unknownFrom_ - 1});
}

void TEditorEngine::KnowAllStates() {
    KnowStatesThrough(LastLine());
}

void TEditorEngine::KnowStatesThrough(std::int32_t line) {
    if (!StateKnown(line))
        ScanStateLines(line + 1 - unknownFrom_);
}

void TEditorEngine::RescanAfterChange(std::int32_t first, std::int32_t oldLast,
                                      std::int32_t newLast, bool countChanged, bool allKnown) {
    if (!highlighter_)
        return;
    if (allKnown) {
        NoteStates(UpdateStates(document_, *highlighter_, first, newLast, countChanged));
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
    NoteStates(UpdateStates(document_, *highlighter_, first, newLast, countChanged, &unknownFrom_));
}

TCharSet TEditorEngine::WordChars() const {
    if (highlighter_)
        return highlighter_->WordChars();
    static constexpr TCharSet kDefault = TCharSet::Range('0', '9') | TCharSet::Range('A', 'Z') |
                                         TCharSet::Range('a', 'z') | TCharSet::Of("_") |
                                         TCharSet::Range(128, 255);
    return kDefault;
}

// ---- Text primitives ---------------------------------------------------------

std::int32_t TEditorEngine::LineLength(std::int32_t line) const {
    if (line < 0 || line >= document_.Count())
        return 0;
    return static_cast<std::int32_t>(document_.Line(line).size());
}

TTextPos TEditorEngine::ClampToText(TTextPos pos) const {
    if (document_.Count() == 0)
        return {};
    pos.line = std::clamp(pos.line, 0, LastLine());
    pos.column = std::clamp(pos.column, 0, LineLength(pos.line));
    return pos;
}

TTextPos TEditorEngine::ClampCaret(TTextPos pos) const {
    pos.line = std::clamp(pos.line, 0, std::max(0, LastLine()));
    const std::int32_t length = LineLength(pos.line);
    const std::int32_t limit =
        options_.caretPastEndOfLine ? std::max(length, options_.maxLineWidth) : length;
    pos.column = std::clamp(pos.column, 0, limit);
    return pos;
}

std::string TEditorEngine::TextBetween(TTextPos from, TTextPos to) const {
    return JoinPieces([&](const TPieceVisitor& visit) { ForEachPieceBetween(from, to, visit); });
}

void TEditorEngine::ForEachPieceBetween(TTextPos from, TTextPos to,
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

std::string TEditorEngine::Text() const {
    return TextBetween({0, 0}, {LastLine(), LineLength(LastLine())});
}

TTextPos TEditorEngine::ApplyReplace(TTextPos from, TTextPos to, std::string_view text) {
    const bool allKnown = AllStatesKnown();
    bool countChanged = false;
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
        displayColumns_.LineEdited(from.line, from.column, document_.Version());
        const TTextPos end{from.line, from.column + static_cast<std::int32_t>(text.size())};
        NoteLines(from.line, from.line, countChanged);
        RescanAfterChange(from.line, from.line, from.line, countChanged, allKnown);
        return end;
    }
    const std::vector<std::string_view> pieces = SplitAtLf(text);
    const std::string_view firstLine = document_.Line(from.line);
    const std::string_view lastLine = document_.Line(to.line);
    std::string head(firstLine.substr(0, static_cast<std::size_t>(from.column)));
    head += pieces.front();
    const std::string tail(lastLine.substr(static_cast<std::size_t>(to.column)));
    const std::int32_t oldCount = to.line - from.line + 1;
    const auto newCount = static_cast<std::int32_t>(pieces.size());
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
        const bool wholeLines = from.column == 0 && to.column == 0;
        const std::int32_t firstGone = wholeLines ? from.line : from.line + newCount;
        if (bookmarks_.LinesDeleted(firstGone, oldCount - newCount))
            pending_.bookmarksChanged = true;
        if (lineMarks_.LinesDeleted(firstGone, oldCount - newCount))
            pending_.lineMarksChanged = true;
        countChanged = true;
    }
    NoteLines(from.line, end.line, countChanged);
    RescanAfterChange(from.line, to.line, end.line, countChanged, allKnown);
    return end;
}

TTextPos TEditorEngine::Replace(TTextPos from, TTextPos to, std::string_view text,
                                TChangeKind kind) {
    from = ClampToText(from);
    to = ClampToText(to);
    if (to < from)
        std::swap(from, to);
    TChangeRecord record;
    record.removed = TextBetween(from, to);
    if (record.removed.empty() && text.empty())
        return from;
    record.kind = kind;
    record.command = commandNumber_;
    record.startsGroup = groupBreak_;
    record.documentWasEmpty = document_.Count() == 0;
    record.start = from;
    record.inserted = std::string(text);
    record.before = {caret_, anchor_};
    record.after = record.before;
    const TTextPos end = ApplyReplace(from, to, text);
    history_.Add(std::move(record));
    groupBreak_ = false;
    UpdateModified(true);
    pending_.statusChanged = true;
    return end;
}

void TEditorEngine::ReplaceLinesWith(std::int32_t first, std::int32_t last,
                                     const std::vector<std::string>& lines, TChangeKind kind) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    Replace({first, 0}, {last, LineLength(last)}, text, kind);
}

namespace {
/// Where `text` ends when it is inserted at `start`.
TTextPos EndOf(TTextPos start, std::string_view text) {
    const std::size_t lastLf = text.rfind('\n');
    if (lastLf == std::string_view::npos)
        return {start.line, start.column + static_cast<std::int32_t>(text.size())};
    return {start.line + static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')),
            static_cast<std::int32_t>(text.size() - lastLf - 1)};
}
} // namespace

void TEditorEngine::ApplyStep(std::vector<TChangeRecord> step, bool undo) {
    for (const TChangeRecord& record : step) {
        if (record.lineTexts) {
            SwapLineTexts(*record.lineTexts);
            continue;
        }
        if (undo) {
            ApplyReplace(record.start, EndOf(record.start, record.inserted), record.removed);
            // Undoing the first change of an empty document empties it again,
            // so that it is written as zero bytes.
            if (record.documentWasEmpty && document_.Count() == 1 && LineLength(0) == 0) {
                document_.DeleteLines(0, 1);
                NoteLines(0, 0, true);
            }
        } else {
            ApplyReplace(record.start, EndOf(record.start, record.removed), record.inserted);
        }
    }
    const TCaretState& caret = undo ? step.back().before : step.back().after;
    SetCaretAndAnchor(ClampCaret(caret.caret), ClampCaret(caret.anchor));
    BreakUndoGroup();
    pending_.statusChanged = true;
}

void TEditorEngine::Undo() {
    TOperation operation(*this);
    if (!CanEdit() || history_.UndoList().Empty())
        return;
    ApplyStep(history_.TakeUndoStep(options_.groupUndo), true);
    UpdateModified(!history_.UndoList().Empty() || history_.UndoList().Overflowed());
}

void TEditorEngine::Redo() {
    TOperation operation(*this);
    if (!CanEdit() || history_.RedoList().Empty())
        return;
    ApplyStep(history_.TakeRedoStep(options_.groupUndo), false);
    UpdateModified(true);
}

// ---- View and notices --------------------------------------------------------

void TEditorEngine::SetTopLine(std::int32_t line) {
    TOperation operation(*this);
    line = std::clamp(line, 0, std::max(0, LastLine()));
    if (line != topLine_) {
        topLine_ = line;
        pending_.viewChanged = true;
    }
}

void TEditorEngine::SetLinesInWindow(std::int32_t lines) {
    TOperation operation(*this);
    lines = std::max(1, lines);
    if (lines != linesInWindow_) {
        linesInWindow_ = lines;
        pending_.viewChanged = true;
    }
}

void TEditorEngine::EnsureCaretVisible() {
    std::int32_t top = topLine_;
    if (caret_.line < top)
        top = caret_.line;
    else if (caret_.line >= top + linesInWindow_)
        top = caret_.line - linesInWindow_ + 1;
    if (top != topLine_) {
        topLine_ = top;
        pending_.viewChanged = true;
    }
}

void TEditorEngine::AddListener(TEditorListener* listener) {
    listeners_.push_back(listener);
}

void TEditorEngine::RemoveListener(TEditorListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TEditorEngine::NoteLines(std::int32_t first, std::int32_t last, bool countChanged) {
    pending_.AddLines(first, last);
    if (countChanged)
        pending_.lineCountChanged = true;
}

void TEditorEngine::NoteStates(TLineRange changed) {
    pending_.AddLines(changed.first, changed.last);
}

void TEditorEngine::Flush() {
    if (history_.UndoList().Size() > 0 && history_.UndoList().Top().command == commandNumber_)
        history_.UndoList().Top().after = {caret_, anchor_};
    if (pending_.caretMoved)
        EnsureCaretVisible();
    if (topLine_ > std::max(0, LastLine())) {
        topLine_ = std::max(0, LastLine());
        pending_.viewChanged = true;
    }
    if (!pending_.Any())
        return;
    const TEditorChange change = std::exchange(pending_, TEditorChange{});
    const std::vector<TEditorListener*> listeners = listeners_;
    for (TEditorListener* listener : listeners)
        listener->EditorChanged(change);
}

} // namespace quorvel
