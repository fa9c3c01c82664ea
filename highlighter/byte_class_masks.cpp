#include "byte_class_masks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUORVEL_AVX2_PATH 1
#include <immintrin.h>
#endif

namespace quorvel {

TByteClassMasks::TByteClassMasks(const TCharSet& first, const TCharSet& second)
    : first_(RowsOf(first)), second_(RowsOf(second)) {
    for (unsigned code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        classes_[code] =
            static_cast<std::uint8_t>((first.Contains(c) ? 1 : 0) | (second.Contains(c) ? 2 : 0));
    }
}

TByteClassMasks::TNibbleRows TByteClassMasks::RowsOf(const TCharSet& set) {
    TNibbleRows rows;
    for (unsigned code = 0; code < 256; ++code) {
        if (!set.Contains(static_cast<unsigned char>(code)))
            continue;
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
        masks.First |= (cls & 1U) << i;
        masks.Second |= (cls >> 1) << i;
    }
    return masks;
}

#ifdef QUORVEL_AVX2_PATH
namespace {

/// 32 bytes against one set: the low nibble picks a row, the high nibble the
/// bit in it; the byte's top bit chooses between the two halves of the rows.
[[gnu::target("avx2")]] inline std::uint32_t
InSet(__m256i bytes, __m256i lowNibbles, __m256i bitOfHigh, __m256i rowsLow, __m256i rowsHigh) {
    const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(rowsLow, lowNibbles),
                                           _mm256_shuffle_epi8(rowsHigh, lowNibbles), bytes);
    const __m256i hit = _mm256_cmpeq_epi8(_mm256_and_si256(row, bitOfHigh), bitOfHigh);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

[[gnu::target("avx2")]] __m256i BothLanes(const std::array<std::uint8_t, 16>& row) {
    return _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(row.data())));
}

} // namespace

[[gnu::target("avx2")]] TByteClassMasks::TMasks
TByteClassMasks::Vector(const TByteClassMasks& masks, const unsigned char* text) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i bitTable =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i firstRowsLow = BothLanes(masks.first_.Low);
    const __m256i firstRowsHigh = BothLanes(masks.first_.High);
    const __m256i secondRowsLow = BothLanes(masks.second_.Low);
    const __m256i secondRowsHigh = BothLanes(masks.second_.High);
    TMasks result{0, 0};
    for (unsigned half = 0; half < 2; ++half) {
        const __m256i bytes =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32 * half));
        const __m256i lowNibbles = _mm256_and_si256(bytes, nibble);
        const __m256i highNibbles = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
        const __m256i bitOfHigh = _mm256_shuffle_epi8(bitTable, highNibbles);
        result.First |=
            std::uint64_t{InSet(bytes, lowNibbles, bitOfHigh, firstRowsLow, firstRowsHigh)}
            << (32 * half);
        result.Second |=
            std::uint64_t{InSet(bytes, lowNibbles, bitOfHigh, secondRowsLow, secondRowsHigh)}
            << (32 * half);
    }
    return result;
}

bool TByteClassMasks::HasVectorPath() {
    return __builtin_cpu_supports("avx2");
}

TByteClassMasks::TClassifier TByteClassMasks::Choose() {
    return HasVectorPath() ? &Vector : &Portable;
}
#else
bool TByteClassMasks::HasVectorPath() {
    return false;
}

TByteClassMasks::TClassifier TByteClassMasks::Choose() {
    return &Portable;
}
#endif

} // namespace quorvel
