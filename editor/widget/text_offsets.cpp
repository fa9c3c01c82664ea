#include "widget/text_offsets.h"

#include <algorithm>

namespace quorvel {

void TTextOffsets::Forget(std::int32_t line) {
    // The start of the first changed line depends only on the lines before it.
    const auto keep = static_cast<std::size_t>(std::max(0, line) + 1);
    if (starts_.size() > keep)
        starts_.resize(keep);
}

std::int64_t TTextOffsets::LineStart(const TLines& lines, std::int32_t line) {
    if (starts_.empty())
        starts_.push_back(0);
    while (starts_.size() <= static_cast<std::size_t>(line)) {
        const auto previous = static_cast<std::int32_t>(starts_.size() - 1);
        starts_.push_back(starts_.back() + static_cast<std::int64_t>(lines[previous].size()) + 1);
    }
    return starts_[static_cast<std::size_t>(line)];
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
    // Every start is known now (Length counted them): the line is the last start at or before it.
    const auto after = std::upper_bound(starts_.begin(), starts_.begin() + last + 1, clamped);
    const auto line = static_cast<std::int32_t>(after - starts_.begin()) - 1;
    return {line, static_cast<std::int32_t>(clamped - starts_[static_cast<std::size_t>(line)])};
}

} // namespace quorvel
