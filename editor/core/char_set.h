#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel {

/// A set over the 256 character codes, held as four 64-bit words so that a
/// membership test is one shift and one mask: the scanner does this per byte.
class TCharSet {
public:
    constexpr TCharSet() = default;

    /// The set of every byte of `chars`.
    static constexpr TCharSet Of(std::string_view chars) {
        TCharSet set;
        for (const char c : chars)
            set.Include(static_cast<unsigned char>(c));
        return set;
    }

    /// The set of the codes from `first` to `last`, both included.
    static constexpr TCharSet Range(unsigned char first, unsigned char last) {
        TCharSet set;
        for (unsigned code = first; code <= last; ++code)
            set.Include(static_cast<unsigned char>(code));
        return set;
    }

    constexpr bool Contains(unsigned char code) const {
        return (words_[code >> 6] >> (code & 63U)) & 1U;
    }
    constexpr bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }

    constexpr void Include(unsigned char code) {
        words_[code >> 6] |= std::uint64_t{1} << (code & 63U);
    }

    constexpr TCharSet operator|(const TCharSet& other) const {
        TCharSet result;
        for (unsigned i = 0; i < 4; ++i)
            result.words_[i] = words_[i] | other.words_[i];
        return result;
    }
    constexpr TCharSet operator-(const TCharSet& other) const {
        TCharSet result;
        for (unsigned i = 0; i < 4; ++i)
            result.words_[i] = words_[i] & ~other.words_[i];
        return result;
    }
    constexpr bool operator==(const TCharSet&) const = default;

private:
    std::array<std::uint64_t, 4> words_{};
};

} // namespace quorvel
