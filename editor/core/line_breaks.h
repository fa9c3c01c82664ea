#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel {

/// How a document's lines end when it is written.
enum class TLineBreakStyle : std::uint8_t { CrLf, Lf, Cr };

constexpr std::string_view LineBreakText(TLineBreakStyle style) {
    switch (style) {
    case TLineBreakStyle::Lf:
        return "\n";
    case TLineBreakStyle::Cr:
        return "\r";
    case TLineBreakStyle::CrLf:
        break;
    }
    return "\r\n";
}

/// The bytes at which loading breaks lines.
inline constexpr std::string_view kLineBreakBytes{"\r\n\0", 3};

/// Splits `text` at its LF characters: the editor's own line separator in
/// texts it built, such as clipboard blocks.
inline std::vector<std::string_view> SplitAtLf(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

/// Which breaks a run of file bytes held, for the line-break style.
struct TBreaksSeen {
    bool cr = false;
    bool lf = false;

    TBreaksSeen operator|(TBreaksSeen other) const { return {cr || other.cr, lf || other.lf}; }
};

/// CR when the bytes held CR but no LF, LF when LF but no CR, CR LF otherwise.
constexpr TLineBreakStyle StyleOf(TBreaksSeen seen) {
    if (seen.cr && !seen.lf)
        return TLineBreakStyle::Cr;
    if (seen.lf && !seen.cr)
        return TLineBreakStyle::Lf;
    return TLineBreakStyle::CrLf;
}

namespace detail {
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLow7 = kOnes * 0x7F;
constexpr std::uint64_t kHigh = kOnes * 0x80;

/// Bit k set where byte k of `word` is zero; exact, without carries between bytes.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    const std::uint64_t high = ~(((word & kLow7) + kLow7) | word) & kHigh;
    // The high bits, one per byte, gathered into the low byte.
    return ((high >> 7) * 0x0102040810204080ULL) >> 56;
}

/// Bit k set where byte k of the 64 at `p` is NUL, LF or CR: eight bytes at a time.
inline std::uint64_t BreakMaskByWords(const char* p) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t word;
        std::memcpy(&word, p + 8 * i, sizeof word);
        const std::uint64_t hits =
            ZeroBytes(word) | ZeroBytes(word ^ (kOnes * '\n')) | ZeroBytes(word ^ (kOnes * '\r'));
        mask |= hits << (8 * i);
    }
    return mask;
}

/// The same mask, sixteen bytes at a time where the processor has the vector unit.
inline std::uint64_t BreakMask(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                         _mm_cmpeq_epi8(bytes, nul));
        mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))} << (16 * i);
    }
    return mask;
#else
    return BreakMaskByWords(p);
#endif
}
} // namespace detail

/// Cuts file bytes into lines, calling `onLine(std::string_view)` for each, and
/// tells which breaks it met. Lines break at CR LF, a lone LF, a lone CR and
/// NUL; the break characters are dropped. A break at the very end adds no
/// empty line, and no bytes give no lines.
template <class OnLine> TBreaksSeen CutLines(std::string_view bytes, OnLine&& onLine) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* lineStart = begin;
    TBreaksSeen seen;
    // One break byte at `at`; the LF of a CR LF was taken with its CR.
    const auto take = [&](const char* at) {
        if (at < lineStart)
            return;
        onLine(std::string_view(lineStart, static_cast<std::size_t>(at - lineStart)));
        lineStart = at + 1;
        if (*at == '\r') {
            seen.cr = true;
            if (lineStart < end && *lineStart == '\n') {
                seen.lf = true;
                ++lineStart;
            }
        } else if (*at == '\n') {
            seen.lf = true;
        }
    };
    // Runs of 64 bytes: only the break bytes among them are looked at.
    const char* p = begin;
    for (; end - p >= 64; p += 64)
        for (std::uint64_t mask = detail::BreakMask(p); mask != 0; mask &= mask - 1)
            take(p + std::countr_zero(mask));
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r' || *p == '\0')
            take(p);
    if (lineStart < end)
        onLine(std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
    return seen;
}

/// Cuts file bytes into lines as `CutLines` does and returns the line-break
/// style found: CR when the bytes hold CR but no LF, LF when they hold LF but
/// no CR, CR LF otherwise.
template <class OnLine> TLineBreakStyle SplitLines(std::string_view bytes, OnLine&& onLine) {
    return StyleOf(CutLines(bytes, std::forward<OnLine>(onLine)));
}

/// `text` with every break that loading cuts (CR LF, lone LF, lone CR, NUL)
/// made one LF, the editor's own separator; a final break stays. Text from
/// outside goes through this, so that it holds no byte a line cannot hold and
/// what the editor shows is what it saves and what then reloads.
inline std::string LfSeparated(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    bool first = true;
    SplitLines(text, [&](std::string_view line) {
        if (!first)
            joined += '\n';
        joined += line;
        first = false;
    });
    if (!text.empty() && kLineBreakBytes.find(text.back()) != std::string_view::npos)
        joined += '\n';
    return joined;
}

} // namespace quorvel
