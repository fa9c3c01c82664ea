#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

enum class TLineMarkKind : std::uint8_t { Error, Warning };

/// A note on one line (a message of a tool about that line): its kind, its
/// text and a tag by which its owner finds it again after edits moved it.
struct TLineMark {
    std::int32_t line = 0;
    TLineMarkKind kind = TLineMarkKind::Error;
    std::string text;
    int tag = 0;
};

/// Notes on lines. Each keeps to its line while lines are inserted or deleted
/// above it, as bookmarks do; deleting its line removes it.
class TLineMarks {
public:
    const std::vector<TLineMark>& All() const { return marks_; }
    bool Empty() const { return marks_.empty(); }
    void Set(std::vector<TLineMark> marks) { marks_ = std::move(marks); }
    void Clear() { marks_.clear(); }

    /// The marks on `line`, in the order they were given.
    std::vector<const TLineMark*> OnLine(std::int32_t line) const;
    /// The line the mark with `tag` is on now, or -1 when it is gone.
    std::int32_t LineOf(int tag) const;

    /// Lines `first` .. `first + count - 1` were inserted. Returns whether any mark moved.
    bool LinesInserted(std::int32_t first, std::int32_t count);
    /// Lines `first` .. `first + count - 1` were deleted. Returns whether any mark changed.
    bool LinesDeleted(std::int32_t first, std::int32_t count);

private:
    std::vector<TLineMark> marks_;
};

} // namespace quorvel
