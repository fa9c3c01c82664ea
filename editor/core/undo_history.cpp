#include "undo_history.h"

namespace quorvel {

void TChangeList::Push(TChangeRecord record) {
    records_.push_back(std::move(record));
    if (records_.size() > limit_) {
        records_.pop_front();
        overflowed_ = true;
    }
}

TChangeRecord TChangeList::Pop() {
    TChangeRecord record = std::move(records_.back());
    records_.pop_back();
    return record;
}

void TChangeList::Clear() {
    records_.clear();
    overflowed_ = false;
}

void TUndoHistory::Add(TChangeRecord record) {
    undo_.Push(std::move(record));
    redo_.Clear();
}

void TUndoHistory::Clear() {
    undo_.Clear();
    redo_.Clear();
}

namespace {

/// Whether `next` belongs to the same step as `first`, the record the step
/// began with: the same command always does; with grouping, so does a record
/// of the same kind, unless a caret movement came between.
bool SameStep(const TChangeRecord& first, const TChangeRecord& next, bool grouped) {
    if (next.command == first.command)
        return true;
    return grouped && next.kind == first.kind;
}

} // namespace

std::vector<TChangeRecord> TUndoHistory::TakeUndoStep(bool grouped) {
    std::vector<TChangeRecord> step;
    if (undo_.Empty())
        return step;
    step.push_back(undo_.Pop());
    // Walking back in time: a record that starts a group ends the step once
    // its own command is complete.
    while (!undo_.Empty()) {
        const TChangeRecord& last = step.back();
        const TChangeRecord& next = undo_.Top();
        if (next.command != last.command &&
            (last.startsGroup || !SameStep(step.front(), next, grouped)))
            break;
        step.push_back(undo_.Pop());
    }
    for (const TChangeRecord& record : step)
        redo_.Push(record);
    return step;
}

std::vector<TChangeRecord> TUndoHistory::TakeRedoStep(bool grouped) {
    std::vector<TChangeRecord> step;
    if (redo_.Empty())
        return step;
    step.push_back(redo_.Pop());
    while (!redo_.Empty()) {
        const TChangeRecord& next = redo_.Top();
        if (next.command != step.back().command &&
            (next.startsGroup || !SameStep(step.front(), next, grouped)))
            break;
        step.push_back(redo_.Pop());
    }
    for (const TChangeRecord& record : step)
        undo_.Push(record);
    return step;
}

} // namespace quorvel
