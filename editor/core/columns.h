#pragma once

#include <compare>
#include <cstdint>

namespace quorvel {

/// A column of one kind, kept apart from the other kind by its type: a byte
/// column counts the bytes of a stored line (a tab is one), a display column
/// the cells of the line as shown (a tab runs on to its stop). The two agree
/// only on lines without tabs, so mixing them up goes unseen in most tests;
/// here it does not compile. Going from one to the other takes the line's
/// text (`TDisplayColumns`, `TEditorEngine::DisplayColumn` / `ByteColumn`).
///
/// A column moved by a count stays a column of its kind; two columns of a
/// kind are a count apart.
template <class Kind> class TColumn {
public:
    constexpr TColumn() = default;
    constexpr explicit TColumn(std::int32_t value) : value_(value) {}

    constexpr std::int32_t Value() const { return value_; }

    constexpr auto operator<=>(const TColumn&) const = default;

    constexpr TColumn operator+(std::int32_t count) const { return TColumn(value_ + count); }
    constexpr TColumn operator-(std::int32_t count) const { return TColumn(value_ - count); }
    constexpr std::int32_t operator-(TColumn other) const { return value_ - other.value_; }

private:
    std::int32_t value_ = 0;
};

struct TByteColumnKind;
struct TDisplayColumnKind;

/// A 0-based column in the bytes of a stored line, tabs one byte each.
using TByteColumn = TColumn<TByteColumnKind>;
/// A 0-based column in the cells of a displayed line, tabs expanded.
using TDisplayColumn = TColumn<TDisplayColumnKind>;

} // namespace quorvel
