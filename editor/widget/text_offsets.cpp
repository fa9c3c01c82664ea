#include "editor/widget/text_offsets.h"

#include <algorithm>

namespace quorvel {

namespace {

/// The characters `line` takes in the joined text, its line feed included.
std::int64_t Span(const TLines& lines, std::int32_t line) {
    return static_cast<std::int64_t>(lines[line].size()) + 1;
}

} // namespace

void TTextOffsets::Forget(std::int32_t line) {
    // A block's start depends only on the lines before it.
    const auto keep = static_cast<std::size_t>(std::max(0, line) / kBlockLines + 1);
    if (blockStarts_.size() > keep)
        blockStarts_.resize(keep);
}

std::int64_t TTextOffsets::LineStart(const TLines& lines, std::int32_t line) {
    if (blockStarts_.empty())
        blockStarts_.push_back(0);
    const auto block = static_cast<std::size_t>(line / kBlockLines);
    while (blockStarts_.size() <= block) {
        const auto first = static_cast<std::int32_t>(blockStarts_.size() - 1) * kBlockLines;
        std::int64_t start = blockStarts_.back();
        for (std::int32_t i = first; i < first + kBlockLines; ++i)
            start += Span(lines, i);
        blockStarts_.push_back(start);
    }
    std::int64_t start = blockStarts_[block];
    for (std::int32_t i = static_cast<std::int32_t>(block) * kBlockLines; i < line; ++i)
        start += Span(lines, i);
    return start;
}

std::int64_t TTextOffsets::Offset(const TLines& lines, TTextPos pos) {
    if (lines.Count() == 0)
        return 0;
    const std::int32_t line = std::clamp(pos.line, 0, lines.Count() - 1);
    const auto length = static_cast<std::int64_t>(lines[line].size());
    return LineStart(lines, line) + std::clamp<std::int64_t>(pos.column, 0, length);
}

std::int64_t TTextOffsets::Length(const TLines& lines) {
    if (lines.Count() == 0)
        return 0;
    const std::int32_t last = lines.Count() - 1;
    return LineStart(lines, last) + static_cast<std::int64_t>(lines[last].size());
}

TTextPos TTextOffsets::Position(const TLines& lines, std::int64_t offset) {
    if (lines.Count() == 0)
        return {};
    const std::int32_t last = lines.Count() - 1;
    const std::int64_t clamped = std::clamp<std::int64_t>(offset, 0, Length(lines));
    // Every block start up to the last line's is known now (Length counted
    // them): the block is the last one that starts at or before the offset.
    const auto blocks = blockStarts_.begin() + last / kBlockLines + 1;
    const auto after = std::upper_bound(blockStarts_.begin(), blocks, clamped);
    std::int32_t line = static_cast<std::int32_t>(after - blockStarts_.begin() - 1) * kBlockLines;
    std::int64_t start = *(after - 1);
    // A line holds the offsets from its start up to its line feed.
    while (line < last && clamped >= start + Span(lines, line)) {
        start += Span(lines, line);
        ++line;
    }
    return {line, static_cast<std::int32_t>(clamped - start)};
}

} // namespace quorvel
