#include "display_columns.h"

#include "tab_columns.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

/// The display column after `text` when it starts at `column`. Runs between
/// tabs are counted by their length, so a long line is crossed at the speed
/// of a search for tabs.
TDisplayColumn ColumnAfter(std::string_view text, TDisplayColumn column, std::int32_t tabWidth) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto* tab =
            static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(end - p)));
        if (!tab)
            return column + static_cast<std::int32_t>(end - p);
        column = NextColumn(column + static_cast<std::int32_t>(tab - p), '\t', tabWidth);
        p = tab + 1;
    }
    return column;
}

} // namespace

void TDisplayColumns::SetTabWidth(std::int32_t tabWidth) {
    if (tabWidth == tabWidth_)
        return;
    tabWidth_ = tabWidth;
    for (TEntry& entry : entries_)
        entry.line = -1;
}

void TDisplayColumns::LineEdited(std::int32_t line, std::int32_t fromByte, std::uint64_t version) {
    for (TEntry& entry : entries_) {
        // Only counts of the version just before this edit carry over.
        if (entry.version + 1 != version) {
            entry.line = -1;
            continue;
        }
        if (entry.line == line) {
            // The checkpoint at byte k * kStep holds while no byte before it changed.
            const std::size_t keep = static_cast<std::size_t>(std::max(0, fromByte)) / kStep + 1;
            if (entry.checkpoints.size() > keep)
                entry.checkpoints.resize(keep);
        }
        entry.version = version;
    }
}

TDisplayColumns::TEntry& TDisplayColumns::EntryFor(const TLine& line) {
    for (TEntry& entry : entries_) {
        if (entry.line == line.index) {
            if (entry.version != line.version)
                entry.checkpoints.clear();
            entry.version = line.version;
            return entry;
        }
    }
    TEntry& entry = entries_[nextVictim_];
    nextVictim_ = (nextVictim_ + 1) % entries_.size();
    entry.line = line.index;
    entry.version = line.version;
    entry.checkpoints.clear();
    return entry;
}

void TDisplayColumns::CountUpTo(TEntry& entry, std::string_view text, std::size_t byte) const {
    if (entry.checkpoints.empty())
        entry.checkpoints.push_back(TDisplayColumn(0));
    const std::size_t wanted = std::min(byte, text.size()) / kStep;
    while (entry.checkpoints.size() <= wanted) {
        const std::size_t from = (entry.checkpoints.size() - 1) * kStep;
        entry.checkpoints.push_back(
            ColumnAfter(text.substr(from, kStep), entry.checkpoints.back(), tabWidth_));
    }
}

TDisplayColumn TDisplayColumns::DisplayColumn(const TLine& line, TByteColumn byteColumn) {
    const std::string_view text = line.text;
    const auto length = static_cast<std::int32_t>(text.size());
    const auto inText = static_cast<std::size_t>(std::clamp(byteColumn.Value(), 0, length));
    std::size_t from = 0;
    TDisplayColumn column(0);
    if (text.size() > kStep) {
        TEntry& entry = EntryFor(line);
        CountUpTo(entry, text, inText);
        from = inText / kStep * kStep;
        column = entry.checkpoints[from / kStep];
    }
    column = ColumnAfter(text.substr(from, inText - from), column, tabWidth_);
    return column + std::max(0, byteColumn.Value() - length);
}

TByteColumn TDisplayColumns::ByteColumn(const TLine& line, TDisplayColumn displayColumn) {
    const std::string_view text = line.text;
    std::size_t from = 0;
    TDisplayColumn column(0);
    if (text.size() > kStep) {
        // Counted on until a checkpoint passes the column or the line ends;
        // the walk starts from the last checkpoint at or before it.
        TEntry& entry = EntryFor(line);
        CountUpTo(entry, text, 0);
        std::vector<TDisplayColumn>& checkpoints = entry.checkpoints;
        while (checkpoints.back() <= displayColumn && checkpoints.size() * kStep <= text.size())
            CountUpTo(entry, text, checkpoints.size() * kStep);
        const auto after = std::upper_bound(checkpoints.begin(), checkpoints.end(), displayColumn);
        const auto index = after == checkpoints.begin()
                               ? 0
                               : static_cast<std::size_t>(after - checkpoints.begin()) - 1;
        from = index * kStep;
        column = checkpoints[index];
    }
    for (std::size_t i = from; i < text.size(); ++i) {
        const TDisplayColumn next = NextColumn(column, text[i], tabWidth_);
        if (next > displayColumn)
            return TByteColumn(static_cast<std::int32_t>(i));
        column = next;
    }
    // Past the end every cell is a blank, one byte each.
    return TByteColumn(static_cast<std::int32_t>(text.size()) +
                       std::max(0, displayColumn - column));
}

} // namespace quorvel
