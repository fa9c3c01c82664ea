#pragma once

#include "text_pos.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

/// The ten bookmarks. Each marks a place and moves with its line when lines
/// are inserted or deleted above it; deleting its line removes it.
class TBookmarks {
public:
    static constexpr int kCount = 10;

    std::optional<TTextPos> At(int index) const { return marks_[static_cast<std::size_t>(index)]; }
    void Set(int index, TTextPos place) { marks_[static_cast<std::size_t>(index)] = place; }
    void Remove(int index) { marks_[static_cast<std::size_t>(index)].reset(); }
    void Clear() { marks_ = {}; }

    /// True when some bookmark is on `line`.
    bool OnLine(std::int32_t line) const;

    /// Lines `first` .. `first + count - 1` were inserted.
    void LinesInserted(std::int32_t first, std::int32_t count);
    /// Lines `first` .. `first + count - 1` were deleted. Returns whether any
    /// bookmark changed.
    bool LinesDeleted(std::int32_t first, std::int32_t count);

private:
    std::array<std::optional<TTextPos>, kCount> marks_{};
};

} // namespace quorvel
