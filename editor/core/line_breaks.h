#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

namespace detail {
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

/// True when some byte of the eight in `word` is zero.
constexpr bool HasZeroByte(std::uint64_t word) {
    return ((word - kOnes) & ~word & (kOnes * 0x80)) != 0;
}

/// True when some byte of the eight in `word` is NUL, LF or CR: the word then
/// needs a byte-wise look. Exact, so that tabs and other control codes, which
/// are common in assembler sources, do not slow the skipping down.
constexpr bool HasBreakByte(std::uint64_t word) {
    return HasZeroByte(word) || HasZeroByte(word ^ (kOnes * '\n')) ||
           HasZeroByte(word ^ (kOnes * '\r'));
}
} // namespace detail

/// Cuts file bytes into lines, calling `onLine(std::string_view)` for each, and
/// returns the line-break style found. Lines break at CR LF, a lone LF, a lone
/// CR and NUL; the break characters are dropped. A break at the very end adds
/// no empty line, and no bytes give no lines. The style is CR when the bytes
/// hold CR but no LF, LF when they hold LF but no CR, CR LF otherwise.
template <class OnLine> TLineBreakStyle SplitLines(std::string_view bytes, OnLine&& onLine) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* lineStart = begin;
    const char* p = begin;
    bool sawCr = false;
    bool sawLf = false;
    while (p < end) {
        // Long runs of ordinary text are skipped eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (detail::HasBreakByte(word))
                break;
            p += 8;
        }
        if (p == end)
            break;
        const char c = *p;
        if (c != '\n' && c != '\r' && c != '\0') {
            ++p;
            continue;
        }
        onLine(std::string_view(lineStart, static_cast<std::size_t>(p - lineStart)));
        if (c == '\r') {
            sawCr = true;
            if (p + 1 < end && p[1] == '\n') {
                sawLf = true;
                ++p;
            }
        } else if (c == '\n') {
            sawLf = true;
        }
        lineStart = ++p;
    }
    if (lineStart < end)
        onLine(std::string_view(lineStart, static_cast<std::size_t>(end - lineStart)));
    if (sawCr && !sawLf)
        return TLineBreakStyle::Cr;
    if (sawLf && !sawCr)
        return TLineBreakStyle::Lf;
    return TLineBreakStyle::CrLf;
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
