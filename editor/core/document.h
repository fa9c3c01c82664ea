#pragma once

#include "custom_highlighter.h"
#include "gap_vector.h"
#include "line_breaks.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

/// The state a line carries until a rescan has given it a real one. No
/// highlighter returns it, so a rescan never stops at a line that holds it.
TRangeState UnscannedState();

/// The document: an ordered list of lines of 8-bit characters (code page 1252),
/// the line-break style they are written with, and for each line the
/// highlighter state in force at its start.
///
/// A loaded file stays in one block of bytes, and lines that were not edited
/// refer into it; an edited line owns its text. The per-line arrays are gap
/// vectors, so a document of millions of lines costs a few words per line.
/// Views returned by `Line` stay valid until the next change of the document.
class TDocument {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(lines_.Size()); }
    std::string_view Line(std::int32_t index) const {
        const TLineRef ref = lines_[Index(index)];
        if (ref.IsOwned())
            return owned_[ref.Slot()];
        return std::string_view(block_.data.get() + ref.Offset(), ref.Length());
    }

    /// The bytes of the loaded file that unedited lines refer into (empty
    /// when none was loaded): a search reads runs of such lines as one
    /// stretch of memory.
    std::string_view LoadedBytes() const { return {block_.data.get(), block_.size}; }

    TRangeState State(std::int32_t index) const { return stateTable_[states_[Index(index)]]; }
    void SetState(std::int32_t index, TRangeState state) {
        states_[Index(index)] = StateNumber(state);
    }
    /// Gives every line the same start state.
    void SetAllStates(TRangeState state) { states_.Fill(StateNumber(state)); }

    TLineBreakStyle LineBreakStyle() const { return lineBreakStyle_; }

    /// Removes every line; the line-break style stays.
    void Clear();

    /// Reads the whole file and replaces the lines by its lines. Throws
    /// std::runtime_error ("Datei %s kann nicht geöffnet werden", or the
    /// system's message for other read errors) and leaves the document as it
    /// was when the file cannot be read.
    void LoadFromFile(const std::string& path);

    /// Writes every line followed by one line break of the current style; an
    /// empty document writes nothing. Throws std::runtime_error when the
    /// stream fails. The window writes through this to a temporary file and
    /// replaces the target only when that succeeded.
    void WriteTo(std::ostream& out) const;

    /// Writes the lines as the file's new content, as ReplaceFileWith does:
    /// the old file stays as it was unless every byte reached the disk. Throws
    /// std::runtime_error ("Datei %s kann nicht erstellt werden", or the
    /// system's message for other write errors).
    void SaveToFile(const std::string& path) const;

    /// Counts every change of the text: equal versions mean equal lines.
    std::uint64_t Version() const { return version_; }

    void SetLine(std::int32_t index, std::string_view text);
    /// Replaces the bytes `from` to `to` of line `index` by `text` (no line
    /// break in it) where the line lies: only the bytes behind move.
    void ReplaceInLine(std::int32_t index, std::size_t from, std::size_t to, std::string_view text);
    /// Inserts `texts` before line `index`; the new lines hold `UnscannedState`.
    void InsertLines(std::int32_t index, const std::vector<std::string_view>& texts);
    void DeleteLines(std::int32_t index, std::int32_t count);

    /// Bytes held for the text and the per-line arrays (not the undo history).
    std::size_t MemoryUse() const;

private:
    /// Where a line's text lives, in one word: with bit 0 set, the rest is
    /// the slot of an owned string; with bit 0 clear, bits 1 to 40 are its
    /// offset in the loaded block and bits 41 to 63 its length. A loaded line
    /// too long for that is owned from the start.
    struct TLineRef {
        std::uint64_t bits = 0;

        static constexpr std::uint64_t kMaxOffset = (std::uint64_t{1} << 40) - 1;
        static constexpr std::uint64_t kMaxLength = (std::uint64_t{1} << 23) - 1;

        static TLineRef InBlock(std::uint64_t offset, std::uint64_t length) {
            return {(offset << 1) | (length << 41)};
        }
        static TLineRef Owned(std::uint64_t slot) { return {(slot << 1) | 1}; }
        bool IsOwned() const { return bits & 1; }
        std::uint64_t Slot() const { return bits >> 1; }
        std::uint64_t Offset() const { return (bits >> 1) & kMaxOffset; }
        std::uint64_t Length() const { return bits >> 41; }
    };

    static std::size_t Index(std::int32_t index) { return static_cast<std::size_t>(index); }
    /// The number under which `state` is kept, given when it is first met.
    std::uint32_t StateNumber(TRangeState state);
    void ReleaseSlot(TLineRef ref);
    TLineRef OwnedRef(std::string_view text);

    /// The bytes of the loaded file.
    struct TBlock {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };

    /// Replaces the lines by those of the file bytes in `block`.
    void Adopt(TBlock block);
    /// The bytes of `block` that `lines` still refer to, with the references moved there.
    static TBlock WithoutOwnedLines(const TBlock& block, std::vector<TLineRef>& lines);
    static TBlock ReadWholeFile(const std::string& path);

    TBlock block_;
    TGapVector<TLineRef> lines_;
    // A line keeps the number of its state, half the size of the state
    // itself: a highlighter has few states (a rule set one per range), and
    // the table of them stays short. Number 0 is UnscannedState.
    TGapVector<std::uint32_t> states_;
    std::vector<TRangeState> stateTable_{UnscannedState()};
    std::unordered_map<TRangeState, std::uint32_t> stateNumbers_{{UnscannedState(), 0}};
    std::uint32_t lastStateNumber_ = 0;
    std::vector<std::string> owned_;
    std::vector<std::uint64_t> freeSlots_;
    TLineBreakStyle lineBreakStyle_ = TLineBreakStyle::CrLf;
    std::uint64_t version_ = 0;
};

} // namespace quorvel
