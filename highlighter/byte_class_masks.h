#pragma once

#include "editor/core/char_set.h"

#include <array>
#include <cstdint>

namespace quorvel {

/// Two character sets tested on 64 bytes at once: bit i of each result tells
/// whether `text[i]` is in that set. The scanner finds its token starts with
/// bit operations on these masks instead of a branch per byte.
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
    TMasks Classify(const unsigned char* text) const { return Chosen()(*this, text); }
    /// The same result one byte at a time: the path for other processors.
    TMasks ClassifyPortable(const unsigned char* text) const;
    /// Whether `Classify` runs a vector path on this processor.
    static bool HasVectorPath();

private:
    using TClassifier = TMasks (*)(const TByteClassMasks&, const unsigned char*);
    /// The path for this processor, chosen at the first use, so that also a
    /// scan during static initialisation finds it.
    static TClassifier Chosen() {
        static const TClassifier chosen = Choose();
        return chosen;
    }
    static TClassifier Choose();
    static TMasks Portable(const TByteClassMasks& masks, const unsigned char* text) {
        return masks.ClassifyPortable(text);
    }
    static TMasks Vector(const TByteClassMasks& masks, const unsigned char* text);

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
