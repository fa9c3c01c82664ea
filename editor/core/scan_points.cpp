/*
 * Keeps resume points for up to four long lines in a fixed set of entries, each matched by line
 * index, document version and start state. Before and Recorder both find or start a line's entry.
 * A recorder's Take keeps a point about every kSpacing bytes, and turns all waiting points back
 * into kept ones when the scan meets one exactly. LineEdited must hear of each edit with the
 * version it made; a missed version drops every entry at the next notice.
 */
#include "scan_points.h"

#include <algorithm>

namespace quorvel {

namespace {

// A check byte no boundary reaches, so Passed stops calling Take for this scan.
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

bool ByByte(const TScanPoint& a, const TScanPoint& b) {
    return a.byte < b.byte;
}

} // namespace

TScanPoints::TEntry& TScanPoints::EntryFor(const TLine& line) {
    for (TEntry& entry : entries_)
        if (entry.line == line.index && entry.version == line.version && entry.start == line.start)
            return entry;
    // A line is kept once: an entry of an older version or state goes.
    auto victim = std::ranges::find(entries_, line.index, &TEntry::line);
    // With no entry for this line, the slots are reused in turn: a fifth long line takes slot 0, a
    // sixth takes slot 1.
    if (victim == entries_.end()) {
        victim = entries_.begin() + static_cast<std::ptrdiff_t>(nextVictim_);
        nextVictim_ = (nextVictim_ + 1) % entries_.size();
    }
    *victim = TEntry{line.index, line.version, line.start, {}, {}, nullptr};
    return *victim;
}

TScanPoint TScanPoints::Before(const TLine& line, TByteColumn byte) {
    const TScanPoint lineStart{0, line.start};
    if (line.text.size() < kLongLine)
        return lineStart;
    const std::vector<TScanPoint>& points = EntryFor(line).points;
    const auto after =
        std::upper_bound(points.begin(), points.end(), TScanPoint{byte.Value(), nullptr}, ByByte);
    // upper_bound finds the first point past `byte`, and the one before it is the last at or
    // before it. With points at 16384 and 32768 and a byte of 20000, the point at 16384 is
    // returned.
    return after == points.begin() ? lineStart : *(after - 1);
}

TScanPoints::TRecorder TScanPoints::Recorder(const TLine& line) {
    TRecorder recorder;
    if (line.text.size() < kLongLine)
        return recorder;
    recorder.entry_ = &EntryFor(line);
    recorder.lineEnd_ = static_cast<std::int32_t>(line.text.size());
    recorder.PlanNextCheck();
    return recorder;
}

void TScanPoints::LineEdited(std::int32_t line, std::int32_t fromByte, std::int32_t removed,
                             std::int32_t inserted, std::uint64_t version) {
    for (TEntry& entry : entries_) {
        // Only points of the version just before this edit carry over.
        if (entry.version + 1 != version) {
            entry.line = -1;
            continue;
        }
        entry.version = version;
        if (entry.line != line)
            continue;
        // The bytes behind the edit are those that were behind it before;
        // points on them wait to be met, while the end they lead to is known.
        std::vector<TScanPoint> waiting;
        // Without a known end, meeting a point could not stand in for scanning the rest of the
        // line, so nothing is made to wait.
        if (entry.end != nullptr)
            for (const std::vector<TScanPoint>* from : {&entry.points, &entry.waiting})
                for (const TScanPoint& point : *from)
                    if (point.byte >= fromByte + removed)
                        waiting.push_back({point.byte - removed + inserted, point.state});
        // A point at 40000, behind an edit at byte 100 that removed 10 bytes and inserted 3, now
        // waits at 39993. Points inside the removed bytes are dropped. Both lists feed in, so the
        // result is sorted again.
        std::ranges::sort(waiting, ByByte);
        entry.waiting = std::move(waiting);
        std::erase_if(entry.points, [fromByte](const TScanPoint& p) { return p.byte >= fromByte; });
    }
}

void TScanPoints::Clear() {
    for (TEntry& entry : entries_)
        entry.line = -1;
}

void TScanPoints::TRecorder::Take(TScanPoint point) {
    if (point.byte >= lineEnd_) {
        nextCheck_ = kNever;
        return;
    }
    std::vector<TScanPoint>& waiting = entry_->waiting;
    // A waiting point that the scan passed without meeting it is not met by
    // any later scan either.
    waiting.erase(waiting.begin(),
                  std::ranges::lower_bound(waiting, point.byte, {}, &TScanPoint::byte));
    // The same byte in the same state means the rest of the line cuts as it did before the edit,
    // so all waiting points hold again.
    if (!waiting.empty() && waiting.front() == point) {
        entry_->points.insert(entry_->points.end(), waiting.begin(), waiting.end());
        waiting.clear();
        rejoined_ = true;
        nextCheck_ = kNever;
        return;
    }
    std::vector<TScanPoint>& points = entry_->points;
    // A point is kept only kSpacing bytes past the last kept one, or past byte 0. With the last
    // point at 16384, the next kept one is the first boundary at or past 32768.
    if (point.byte >= (points.empty() ? 0 : points.back().byte) + kSpacing)
        points.push_back(point);
    PlanNextCheck();
}

void TScanPoints::TRecorder::PlanNextCheck() {
    const std::vector<TScanPoint>& points = entry_->points;
    nextCheck_ = (points.empty() ? 0 : points.back().byte) + kSpacing;
    if (!entry_->waiting.empty())
        nextCheck_ = std::min(nextCheck_, entry_->waiting.front().byte);
}

void TScanPoints::TRecorder::Finished(TRangeState state) {
    if (entry_ == nullptr || rejoined_)
        return;
    entry_->end = state;
    entry_->waiting.clear();
}

} // namespace quorvel
