/*
 * Tests 64 bytes at once against two character sets and gives one bit mask per set. The
 * constructor builds a 256-entry class table for the portable path and, for each set, nibble rows
 * for the AVX2 path. Choose picks the vector functions when the running processor has AVX2, and
 * otherwise lambdas over the portable members; Paths caches that choice. MapAndClassify also
 * copies a stretch of a line, upper-cased if asked and with a NUL behind it, and then classifies
 * the copy.
 */
#include "byte_class_masks.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Defined only for x86-64 with GCC or Clang. The vector functions carry a target attribute, so
// they build without a global AVX2 flag, and Choose decides at run time whether to use them.
#define QUORVEL_AVX2_PATH 1
#include <immintrin.h>
#endif

namespace quorvel {

TByteClassMasks::TByteClassMasks(const TCharSet& first, const TCharSet& second)
    : first_(RowsOf(first)), second_(RowsOf(second)) {
    for (unsigned code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        // A byte in both sets gets 3, in only the second set 2, and in neither 0.
        classes_[code] =
            static_cast<std::uint8_t>((first.Contains(c) ? 1 : 0) | (second.Contains(c) ? 2 : 0));
    }
}

TByteClassMasks::TNibbleRows TByteClassMasks::RowsOf(const TCharSet& set) {
    TNibbleRows rows;
    for (unsigned code = 0; code < 256; ++code) {
        if (!set.Contains(static_cast<unsigned char>(code)))
            continue;
        // Example 0xC5: the high nibble is 12, so the High row is used; the bit is 12 & 7 = 4, set
        // in entry 5.
        const unsigned high = code >> 4;
        auto& row = high < 8 ? rows.Low : rows.High;
        row[code & 15U] = static_cast<std::uint8_t>(row[code & 15U] | (1U << (high & 7U)));
    }
    return rows;
}

TByteClassMasks::TMasks TByteClassMasks::ClassifyPortable(const unsigned char* text) const {
    TMasks masks{0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        const std::uint64_t cls = classes_[text[i]];
        // Byte i sets bit i of each mask, so text[0] is the lowest bit.
        masks.First |= (cls & 1U) << i;
        masks.Second |= (cls >> 1) << i;
    }
    return masks;
}

TByteClassMasks::TMasks TByteClassMasks::MapAndClassifyPortable(const unsigned char* text,
                                                                std::size_t size, bool upperCase,
                                                                unsigned char* out) const {
    // Only out is classified afterwards, so the upper-cased bytes are the ones tested.
    for (std::size_t i = 0; i < size; ++i)
        out[i] = upperCase ? AsciiUpper(text[i]) : text[i];
    out[size] = 0;
    return ClassifyPortable(out);
}

#ifdef QUORVEL_AVX2_PATH
namespace {

/// Both lanes hold the 16 bytes of `row`, since byte shuffles stay in a lane.
[[gnu::target("avx2")]] __m256i BothLanes(const std::array<std::uint8_t, 16>& row) {
    // An aligned 16-byte load: TNibbleRows aligns each row to 16, which _mm_load_si128 requires.
    return _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(row.data())));
}

/// Tests 32 bytes against the sets.
class TVectorClassifier {
public:
    [[gnu::target("avx2")]] TVectorClassifier(const std::array<std::uint8_t, 16>& firstLow,
                                              const std::array<std::uint8_t, 16>& firstHigh,
                                              const std::array<std::uint8_t, 16>& secondLow,
                                              const std::array<std::uint8_t, 16>& secondHigh)
        : firstLow_(BothLanes(firstLow)), firstHigh_(BothLanes(firstHigh)),
          secondLow_(BothLanes(secondLow)), secondHigh_(BothLanes(secondHigh)) {}

    /// Adds the bits of the 32 `bytes` at `shift` to `masks`.
    [[gnu::target("avx2")]] void Add(__m256i bytes, unsigned shift,
                                     TByteClassMasks::TMasks& masks) const {
        // The 16-bit shift drags bits of the neighbouring byte into each byte; masking with 0x0F
        // removes them.
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        // Entry k holds 1 << (k & 7), so each high nibble maps to its bit within the Low or High
        // row.
        const __m256i bitTable =
            _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8,
                             16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
        const __m256i lowNibbles = _mm256_and_si256(bytes, nibble);
        const __m256i highNibbles = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
        // Example 0xC5: high nibble 12 picks entry 12, which is 16 (bit 4), the same bit RowsOf
        // set.
        const __m256i bitOfHigh = _mm256_shuffle_epi8(bitTable, highNibbles);
        masks.First |= std::uint64_t{InSet(bytes, lowNibbles, bitOfHigh, firstLow_, firstHigh_)}
                       << shift;
        masks.Second |= std::uint64_t{InSet(bytes, lowNibbles, bitOfHigh, secondLow_, secondHigh_)}
                        << shift;
    }

private:
    /// The low nibble picks a row, the high nibble the bit in it; the byte's
    /// top bit chooses between the two halves of the rows.
    [[gnu::target("avx2")]] static std::uint32_t
    InSet(__m256i bytes, __m256i lowNibbles, __m256i bitOfHigh, __m256i rowsLow, __m256i rowsHigh) {
        // blendv takes the High row where the byte's top bit is set, i.e. for codes 128 to 255.
        // The low nibbles never have their top bit set, so the shuffle never zeroes a lane.
        const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(rowsLow, lowNibbles),
                                               _mm256_shuffle_epi8(rowsHigh, lowNibbles), bytes);
        // cmpeq gives 0xFF only where the row has the bit; movemask packs those top bits into one
        // bit per byte.
        const __m256i hit = _mm256_cmpeq_epi8(_mm256_and_si256(row, bitOfHigh), bitOfHigh);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
    }

    __m256i firstLow_;
    __m256i firstHigh_;
    __m256i secondLow_;
    __m256i secondHigh_;
};

/// Bytes from "a" to "z" lose 0x20; signed compares leave bytes from 128 on.
[[gnu::target("avx2")]] __m256i UpperCased(__m256i bytes) {
    // 'a' - 1 is 0x60. Bytes from 0x80 on are negative in a signed compare and so fail the first
    // test; only 0x61 to 0x7A pass both.
    const __m256i lower = _mm256_and_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8('a' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('z' + 1), bytes));
    return _mm256_sub_epi8(bytes, _mm256_and_si256(lower, _mm256_set1_epi8(0x20)));
}

} // namespace

[[gnu::target("avx2")]] TByteClassMasks::TMasks
TByteClassMasks::VectorClassify(const TByteClassMasks& masks, const unsigned char* text) {
    const TVectorClassifier classifier(masks.first_.Low, masks.first_.High, masks.second_.Low,
                                       masks.second_.High);
    TMasks result{0, 0};
    // Two unaligned 32-byte loads, shifted into bits 0 to 31 and 32 to 63.
    for (unsigned at = 0; at < 64; at += 32)
        classifier.Add(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at)), at, result);
    return result;
}

[[gnu::target("avx2")]] TByteClassMasks::TMasks
TByteClassMasks::VectorMapAndClassify(const TByteClassMasks& masks, const unsigned char* text,
                                      std::size_t size, bool upperCase, unsigned char* out) {
    const TVectorClassifier classifier(masks.first_.Low, masks.first_.High, masks.second_.Low,
                                       masks.second_.High);
    TMasks result{0, 0};
    // Up to the NUL, and at least the 64 bytes that are classified.
    for (std::size_t at = 0; at <= size || at < 64; at += 32) {
        __m256i bytes;
        if (at + 32 <= size) {
            bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + at));
        } else {
            // The source ends here: it may be the caller's own text, with
            // nothing readable behind it. From the NUL on, all is NUL.
            alignas(32) std::array<unsigned char, 32> tail{};
            // At at == size nothing is copied, and the whole block is NUL.
            if (at < size)
                std::memcpy(tail.data(), text + at, size - at);
            bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail.data()));
        }
        if (upperCase)
            bytes = UpperCased(bytes);
        // Each store writes 32 bytes, so out gets NULs up to the end of the last block.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), bytes);
        // Blocks from 64 on are only copied, never classified.
        if (at < 64)
            classifier.Add(bytes, static_cast<unsigned>(at), result);
    }
    return result;
}

#endif

TByteClassMasks::TPaths TByteClassMasks::Choose() {
#ifdef QUORVEL_AVX2_PATH
    // A run-time check, so the same build uses the portable path on processors without AVX2.
    if (__builtin_cpu_supports("avx2"))
        return {&VectorClassify, &VectorMapAndClassify};
#endif
    // Lambdas without captures convert to the plain function pointers that TPaths holds.
    return {[](const TByteClassMasks& masks, const unsigned char* text) {
                return masks.ClassifyPortable(text);
            },
            [](const TByteClassMasks& masks, const unsigned char* text, std::size_t size,
               bool upperCase, unsigned char* out) {
                return masks.MapAndClassifyPortable(text, size, upperCase, out);
            }};
}

} // namespace quorvel
