#pragma once

#include "text_pos.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

/// The kind of a change; with grouped undo, a run of changes of one kind is
/// taken back in one step.
enum class TChangeKind : std::uint8_t {
    Typing,
    Overwrite,
    DeleteBefore,
    DeleteAfter,
    DeleteWord,
    DeleteLine,
    LineBreak,
    Indent,
    Paste,
    Cut,
    DeleteSelection,
    DragDrop,
    Replace,
};

/// Caret and selection anchor, restored by undo and redo.
struct TCaretState {
    TTextPos caret;
    TTextPos anchor;
};

/// A line given a new text in place, and its other text: the one the
/// document does not show now. Applying the change either way swaps the two.
struct TLineText {
    std::int32_t line = 0;
    std::string text;
};

/// One change of the text: at `start`, the text `removed` was replaced by the
/// text `inserted` (both with LF between lines). Undo replaces `inserted` by
/// `removed` again.
struct TChangeRecord {
    TChangeKind kind = TChangeKind::Typing;
    /// Records of one command share this number and are undone together.
    std::uint64_t command = 0;
    /// Set on the first record after a caret movement: a group never reaches
    /// back across it.
    bool startsGroup = false;
    /// The document had no lines at all before the change.
    bool documentWasEmpty = false;
    TTextPos start;
    std::string removed;
    std::string inserted;
    /// When set, the change gave these lines new texts in place instead:
    /// only the changed lines are kept, however far apart they lie. Copies
    /// of the record share them, so that each swap shows in all of them.
    std::shared_ptr<std::vector<TLineText>> lineTexts;
    TCaretState before;
    TCaretState after;
};

/// A bounded list of change records. When a record beyond the limit enters,
/// the oldest is dropped and the list is marked as overflowed.
class TChangeList {
public:
    explicit TChangeList(std::size_t limit) : limit_(limit) {}

    bool Empty() const { return records_.empty(); }
    std::size_t Size() const { return records_.size(); }
    bool Overflowed() const { return overflowed_; }
    const TChangeRecord& Top() const { return records_.back(); }
    TChangeRecord& Top() { return records_.back(); }

    void Push(TChangeRecord record);
    TChangeRecord Pop();
    void Clear();

private:
    std::size_t limit_;
    std::deque<TChangeRecord> records_;
    bool overflowed_ = false;
};

/// The undo and redo histories.
class TUndoHistory {
public:
    static constexpr std::size_t kLimit = 1024;

    TChangeList& UndoList() { return undo_; }
    TChangeList& RedoList() { return redo_; }
    const TChangeList& UndoList() const { return undo_; }
    const TChangeList& RedoList() const { return redo_; }

    /// Records a new change: the redo list is emptied.
    void Add(TChangeRecord record);
    void Clear();

    /// The records that one undo step takes back, newest first: the newest
    /// command's records, and with `grouped` the run of records of the same
    /// kind before it. They are moved onto the redo list.
    std::vector<TChangeRecord> TakeUndoStep(bool grouped);
    /// The records that one redo step applies again, oldest first; they are
    /// moved back onto the undo list.
    std::vector<TChangeRecord> TakeRedoStep(bool grouped);

private:
    TChangeList undo_{kLimit};
    TChangeList redo_{kLimit};
};

} // namespace quorvel
