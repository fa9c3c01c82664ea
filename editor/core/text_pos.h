#pragma once

#include <compare>
#include <cstdint>

namespace quorvel {

/// A place in the document: a 0-based line index and a 0-based byte column.
/// The column may lie past the end of its line (the caret may stand there);
/// text operations treat such a column as the line's end plus virtual blanks.
struct TTextPos {
    std::int32_t line = 0;
    /// Bytes, never display cells: a `TByteColumn`'s value, kept a plain
    /// number since the text operations count in bytes with it. A display
    /// column is asked of the editor (`TEditorEngine::DisplayColumn`).
    std::int32_t column = 0;

    constexpr auto operator<=>(const TTextPos&) const = default;
};

/// How the caret and the anchor span a selection.
enum class TSelectionMode : std::uint8_t {
    smNormal, // a stream of characters from one place to the other
    smColumn, // the rectangle between the two display columns
    smLine,   // every line from the one to the other, whole
};

} // namespace quorvel
