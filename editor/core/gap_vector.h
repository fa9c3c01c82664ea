#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace quorvel {

/// A sequence of plain values with a movable gap: inserting or erasing near the
/// last change moves only the values between the two places, so runs of edits
/// in one region of a million-line document stay cheap. Per-line arrays of the
/// document live in these.
template <class T> class TGapVector {
    static_assert(std::is_trivially_copyable_v<T>, "the gap is moved by plain copies");

public:
    std::size_t Size() const { return buffer_.size() - GapLength(); }

    const T& operator[](std::size_t index) const {
        return buffer_[index < gapStart_ ? index : index + GapLength()];
    }
    T& operator[](std::size_t index) {
        return buffer_[index < gapStart_ ? index : index + GapLength()];
    }

    void Clear() {
        buffer_.clear();
        buffer_.shrink_to_fit();
        gapStart_ = gapEnd_ = 0;
    }

    /// Takes over `values` as the whole sequence, the gap at the end.
    void Assign(std::vector<T>&& values) {
        buffer_ = std::move(values);
        gapStart_ = gapEnd_ = buffer_.size();
    }

    /// Sets every value to `value`.
    void Fill(const T& value) { std::fill(buffer_.begin(), buffer_.end(), value); }

    void Insert(std::size_t index, std::size_t count, const T& value) {
        if (count == 0)
            return;
        if (GapLength() < count)
            Regap(index, std::max(count, Size() / 2 + 16));
        else
            MoveGapTo(index);
        std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(gapStart_), count, value);
        gapStart_ += count;
    }

    void Erase(std::size_t index, std::size_t count) {
        if (count == 0)
            return;
        MoveGapTo(index);
        gapEnd_ += count;
    }

private:
    std::size_t GapLength() const { return gapEnd_ - gapStart_; }

    void MoveGapTo(std::size_t index) {
        const auto begin = buffer_.begin();
        const auto gapStart = static_cast<std::ptrdiff_t>(gapStart_);
        const auto gapEnd = static_cast<std::ptrdiff_t>(gapEnd_);
        const auto target = static_cast<std::ptrdiff_t>(index);
        if (target < gapStart)
            std::copy_backward(begin + target, begin + gapStart, begin + gapEnd);
        else if (target > gapStart)
            std::copy(begin + gapEnd, begin + gapEnd + (target - gapStart), begin + gapStart);
        gapEnd_ = index + GapLength();
        gapStart_ = index;
    }

    /// Copies the values into a new buffer whose gap of `gapLength` lies at `index`.
    void Regap(std::size_t index, std::size_t gapLength) {
        std::vector<T> next(Size() + gapLength);
        for (std::size_t i = 0; i < index; ++i)
            next[i] = (*this)[i];
        const std::size_t size = Size();
        for (std::size_t i = index; i < size; ++i)
            next[i + gapLength] = (*this)[i];
        buffer_.swap(next);
        gapStart_ = index;
        gapEnd_ = index + gapLength;
    }

    std::vector<T> buffer_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

} // namespace quorvel
