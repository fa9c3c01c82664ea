#pragma once

#include "rule_symbol.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// The symbols of a range's keyword trees whose matches are always whole
/// words, keyed by their mapped text: finding a word's symbol is one hash
/// probe instead of a walk that waits on a load per character.
class TWordTable {
public:
    void Clear();
    /// Enters `word` (mapped, not empty, not entered before).
    void Add(std::string_view word, TRuleSymbol* symbol);
    /// Makes the entries findable; call after the last `Add`.
    void Seal();

    /// The symbol of the `length` bytes at `text`, or none. Reads 8 bytes from
    /// `text` whatever the length: the mapped line has room behind its end.
    TRuleSymbol* Find(const unsigned char* text, std::int32_t length) const {
        if (length > maxLength_ || slots_.empty())
            return nullptr;
        const std::uint64_t head = Head(text, length);
        for (std::size_t slot = SlotOf(head, length);; slot = (slot + 1) & mask_) {
            const TEntry& entry = slots_[slot];
            if (entry.Symbol == nullptr)
                return nullptr;
            if (entry.Head == head && entry.Length == length &&
                (length <= 8 || std::memcmp(tails_.data() + entry.Tail, text + 8,
                                            static_cast<std::size_t>(length - 8)) == 0))
                return entry.Symbol;
        }
    }

private:
    struct TEntry {
        std::uint64_t Head = 0; ///< the first eight bytes, zero behind the end
        std::int32_t Length = 0;
        std::uint32_t Tail = 0; ///< where the bytes after the eighth lie in `tails_`
        TRuleSymbol* Symbol = nullptr;
    };

    static std::uint64_t Head(const unsigned char* text, std::int32_t length) {
        std::uint64_t head = 0;
        for (unsigned i = 0; i < 8; ++i)
            head |= std::uint64_t{text[i]} << (8 * i);
        return length >= 8 ? head : head & ((std::uint64_t{1} << (8 * length)) - 1);
    }
    std::size_t SlotOf(std::uint64_t head, std::int32_t length) const {
        const std::uint64_t mixed =
            (head ^ static_cast<std::uint64_t>(length)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> 32) & mask_;
    }

    std::vector<std::pair<std::string, TRuleSymbol*>> pending_;
    std::vector<TEntry> slots_;
    std::string tails_;
    std::size_t mask_ = 0;
    std::int32_t maxLength_ = 0;
};

} // namespace quorvel
