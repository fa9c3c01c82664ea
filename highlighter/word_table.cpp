/*
 * Collects words with Add and makes them findable only once Seal builds an open-addressing hash
 * table. The table holds at least twice as many slots as words, so linear probing always reaches
 * an empty slot. The bytes of a word past its eighth are kept in one shared string.
 */
#include "word_table.h"

#include <algorithm>
#include <bit>

namespace quorvel {

void TWordTable::Clear() {
    pending_.clear();
    slots_.clear();
    tails_.clear();
    mask_ = 0;
    maxLength_ = 0;
}

void TWordTable::Add(std::string_view word, TRuleSymbol* symbol) {
    pending_.emplace_back(word, symbol);
}

void TWordTable::Seal() {
    // A power of two, so mask_ can wrap slot indices. Example: 10 words give 20, rounded up to 32
    // slots; 5 words give the minimum of 16.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(2 * pending_.size(), 16)), TEntry{});
    mask_ = slots_.size() - 1;
    tails_.clear();
    maxLength_ = 0;
    for (const auto& [word, symbol] : pending_) {
        // Padded so that the key is read as from a mapped line.
        std::string padded = word;
        // Head always reads eight bytes, so a shorter word needs zeros behind it.
        padded.append(8, '\0');
        const auto* bytes = reinterpret_cast<const unsigned char*>(padded.data());
        const auto length = static_cast<std::int32_t>(word.size());
        TEntry entry{Head(bytes, length), length, static_cast<std::uint32_t>(tails_.size()),
                     symbol};
        // Tail was already set to the offset at which these bytes now start.
        if (word.size() > 8)
            tails_.append(word, 8);
        std::size_t slot = SlotOf(entry.Head, length);
        // The same probe sequence that Find follows, so Find stops at the first empty slot without
        // missing an entry.
        while (slots_[slot].Symbol != nullptr)
            slot = (slot + 1) & mask_;
        slots_[slot] = entry;
        maxLength_ = std::max(maxLength_, length);
    }
    pending_.clear();
}

} // namespace quorvel
