/*
 * Provides the engine's core: operation bracketing, the TLines forwarding layer, state setters,
 * text primitives, undo and redo, and the view. A TOperation raises a depth counter. The outermost
 * one starts a buffer command on entry and calls Flush on exit. Setters and the buffer meanwhile
 * record notices in pending_ or in the buffer's change. Flush hands the caret to the buffer,
 * merges its change, scrolls to the caret and notifies each listener once.
 */
#include "editor_engine.h"

#include <algorithm>
#include <utility>

namespace quorvel {

TEditorEngine::TOperation::TOperation(TEditorEngine& engine) : engine_(engine) {
    // Only the outermost operation starts a command. Nested public calls join it, so all their
    // changes share one command number.
    if (engine_.operationDepth_++ == 0)
        engine_.buffer_.BeginCommand();
}

TEditorEngine::TOperation::~TOperation() {
    // A destructor also runs while an exception unwinds, so a failed LoadLines still flushes and
    // leaves the depth balanced.
    if (--engine_.operationDepth_ == 0)
        engine_.Flush();
}

TEditorEngine::TEditorEngine() : keystrokes_(DefaultKeyTable()) {
    // A rule change reaches the listeners as every operation's changes do.
    buffer_.OnHighlighterChanged = [this] { TOperation operation(*this); };
}

TEditorEngine::~TEditorEngine() = default;

// ---- Lines -------------------------------------------------------------------

std::int32_t TLines::Count() const {
    return engine_.buffer_.Document().Count();
}
std::string_view TLines::operator[](std::int32_t index) const {
    const TDocument& document = engine_.buffer_.Document();
    // Out-of-range indices, negatives included, give an empty text rather than reaching the
    // document.
    if (index < 0 || index >= document.Count())
        return {};
    return document.Line(index);
}
void TLines::Clear() {
    engine_.ClearLines();
}
void TLines::LoadFromFile(const std::string& path) {
    engine_.LoadLines(path);
}
void TLines::SaveToFile(const std::string& path) const {
    engine_.buffer_.Document().SaveToFile(path);
}
void TLines::WriteTo(std::ostream& out) const {
    engine_.buffer_.Document().WriteTo(out);
}
void TLines::Add(std::string_view text) {
    engine_.AppendLine(text);
}

void TEditorEngine::ResetAfterReplace() {
    caret_ = anchor_ = TTextPos{};
    topLine_ = 0;
    // All three notices are set even when caret and top line were already at the start, since the
    // text behind them is new.
    pending_.caretMoved = pending_.statusChanged = pending_.viewChanged = true;
}

void TEditorEngine::SetLineMarks(std::vector<TLineMark> marks) {
    TOperation operation(*this);
    buffer_.SetLineMarks(std::move(marks));
}

void TEditorEngine::ClearLines() {
    TOperation operation(*this);
    buffer_.Clear();
    ResetAfterReplace();
}

void TEditorEngine::LoadLines(const std::string& path) {
    TOperation operation(*this);
    buffer_.Load(path, linesInWindow_);
    ResetAfterReplace();
}

void TEditorEngine::AppendLine(std::string_view text) {
    TOperation operation(*this);
    buffer_.Append(text);
}

// ---- State -------------------------------------------------------------------

void TEditorEngine::SetReadOnly(bool readOnly) {
    TOperation operation(*this);
    // A notice is recorded only on a real change. An unchanged call still flushes but notifies
    // nobody when nothing else is pending.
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
    // The undo group breaks even when the mode did not change.
    BreakUndoGroup();
}

// ---- Highlighter -------------------------------------------------------------

void TEditorEngine::SetHighlighter(TCustomHighlighter* highlighter) {
    TOperation operation(*this);
    buffer_.SetHighlighter(highlighter);
}

std::optional<TTokenAtPos> TEditorEngine::TokenAt(TTextPos pos) const {
    // Without a known start state the call answers nothing rather than scanning lines.
    if (!Highlighter() || !StateKnown(pos.line))
        return std::nullopt;
    return quorvel::TokenAt(Document(), *Highlighter(), pos, &buffer_.ScanPoints());
}

void TEditorEngine::ScanStates(std::chrono::nanoseconds budget) {
    TOperation operation(*this);
    buffer_.ScanStates(budget);
}

void TEditorEngine::ScanStateLines(std::int32_t lines) {
    TOperation operation(*this);
    buffer_.ScanStateLines(lines);
}

void TEditorEngine::KnowAllStates() {
    TOperation operation(*this);
    buffer_.KnowStatesThrough(LastLine());
}

TCharSet TEditorEngine::WordChars() const {
    return WordCharsAt(0);
}

TCharSet TEditorEngine::WordCharsAt(std::int32_t line) const {
    // The line's start state, not the range at the caret: a word move then
    // costs no scan of the line, however long it is. The first line's state is
    // known as soon as there is a line.
    const std::int32_t known = StateKnown(line) ? line : 0;
    if (TCustomHighlighter* highlighter = Highlighter();
        highlighter && known >= 0 && known < Document().Count())
        return highlighter->WordCharsIn(Document().State(known));
    static constexpr TCharSet kPlain = TCharSet::Range('0', '9') | TCharSet::Range('A', 'Z') |
                                       TCharSet::Range('a', 'z') | TCharSet::Of("_") |
                                       TCharSet::Range(128, 255);
    return kPlain;
}

// ---- Text primitives ---------------------------------------------------------

TTextPos TEditorEngine::ClampCaret(TTextPos pos) const {
    // LastLine can be below 0 for an empty text, so the upper bound is held at 0.
    pos.line = std::clamp(pos.line, 0, std::max(0, LastLine()));
    const std::int32_t length = LineLength(pos.line);
    // Example: maxLineWidth 80 lets a caret on a 10-byte line go to 80, while a 120-byte line
    // allows 120.
    const std::int32_t limit =
        options_.caretPastEndOfLine ? std::max(length, options_.maxLineWidth) : length;
    pos.column = std::clamp(pos.column, 0, limit);
    return pos;
}

std::string TEditorEngine::TextBetween(TTextPos from, TTextPos to) const {
    return buffer_.TextBetween(from, to);
}

std::string TEditorEngine::Text() const {
    return TextBetween({0, 0}, {LastLine(), LineLength(LastLine())});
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

void TEditorEngine::RestoreCaret(const std::optional<TCaretState>& caret) {
    if (caret)
        SetCaretAndAnchor(ClampCaret(caret->caret), ClampCaret(caret->anchor));
}

void TEditorEngine::Undo() {
    TOperation operation(*this);
    // Undo is refused while read-only, as CanUndo reports.
    if (CanEdit())
        RestoreCaret(buffer_.Undo(options_.groupUndo));
}

void TEditorEngine::Redo() {
    TOperation operation(*this);
    if (CanEdit())
        RestoreCaret(buffer_.Redo(options_.groupUndo));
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
    // A window is at least one line, so the visibility arithmetic always has a page to fit the
    // caret in.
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
    // The same listener can be added twice, and RemoveListener drops every copy.
    listeners_.push_back(listener);
}

void TEditorEngine::RemoveListener(TEditorListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TEditorEngine::Flush() {
    // The caret after the command goes to the buffer before its change is taken, so the change
    // record holds it.
    buffer_.SetCaretAfterCommand({caret_, anchor_});
    pending_.Merge(buffer_.TakeChange());
    if (pending_.caretMoved)
        EnsureCaretVisible();
    // Deleted lines can leave the top line past the text, so it is pulled back.
    if (topLine_ > std::max(0, LastLine())) {
        topLine_ = std::max(0, LastLine());
        pending_.viewChanged = true;
    }
    if (!pending_.Any())
        return;
    // The notices are cleared before the listeners run, so an operation a listener starts begins
    // fresh. The listener list is copied so adding or removing one during the loop leaves the
    // iteration intact.
    const TEditorChange change = std::exchange(pending_, TEditorChange{});
    const std::vector<TEditorListener*> listeners = listeners_;
    for (TEditorListener* listener : listeners)
        listener->EditorChanged(change);
}

} // namespace quorvel
