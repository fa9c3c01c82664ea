#pragma once

#include "editor/core/char_set.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvel {

/// The case map of case-insensitive ranges: "a" to "z" become "A" to "Z".
constexpr unsigned char AsciiUpper(unsigned char c) {
    return static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
}

/// Two character sets tested on 64 bytes at once: bit i of each result tells
/// whether byte i is in that set. The scanner finds its token starts with bit
/// operations on these masks instead of a branch per byte.
class TByteClassMasks {
public:
    struct TMasks {
        std::uint64_t First;
        std::uint64_t Second;
    };

    TByteClassMasks() = default;
    TByteClassMasks(const TCharSet& first, const TCharSet& second);

    /// Reads exactly 64 bytes from `text`. Uses the widest vector instructions
    /// of the running processor for which there is a path.
    TMasks Classify(const unsigned char* text) const { return Paths().Classify(*this, text); }
    /// Maps a stretch of a line: writes the `size` bytes at `text` and the
    /// NUL behind them to `out`, through `AsciiUpper` if `upperCase`, and
    /// classifies the first 64 bytes of `out`. Reads no byte of `text` behind
    /// the `size`; `out` has 64 bytes of room behind the NUL, which may
    /// receive NULs.
    TMasks MapAndClassify(const unsigned char* text, std::size_t size, bool upperCase,
                          unsigned char* out) const {
        return Paths().MapAndClassify(*this, text, size, upperCase, out);
    }

    /// The same results one byte at a time: the paths for other processors.
    TMasks ClassifyPortable(const unsigned char* text) const;
    TMasks MapAndClassifyPortable(const unsigned char* text, std::size_t size, bool upperCase,
                                  unsigned char* out) const;

private:
    struct TPaths {
        TMasks (*Classify)(const TByteClassMasks&, const unsigned char*);
        TMasks (*MapAndClassify)(const TByteClassMasks&, const unsigned char*, std::size_t, bool,
                                 unsigned char*);
    };
    /// The paths for this processor, chosen at the first use, so that also a
    /// scan during static initialisation finds them.
    static const TPaths& Paths() {
        static const TPaths paths = Choose();
        return paths;
    }
    static TPaths Choose();
    static TMasks VectorClassify(const TByteClassMasks& masks, const unsigned char* text);
    static TMasks VectorMapAndClassify(const TByteClassMasks& masks, const unsigned char* text,
                                       std::size_t size, bool upperCase, unsigned char* out);

    // Per low nibble, bit k of a row tells whether the code (k << 4 | nibble)
    // is in the set: rows for the high nibbles 0 to 7 and 8 to 15.
    struct TNibbleRows {
        alignas(16) std::array<std::uint8_t, 16> Low{};
        alignas(16) std::array<std::uint8_t, 16> High{};
    };
    static TNibbleRows RowsOf(const TCharSet& set);

    TNibbleRows first_;
    TNibbleRows second_;
    /// Bit 0: in the first set, bit 1: in the second.
    std::array<std::uint8_t, 256> classes_{};
};

} // namespace quorvel
