#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

namespace detail {
// 0x80 to 0x9F are where code page 1252 differs from Latin-1. Its five undefined
// codes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// so that every byte has a character and survives a round trip.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace detail

/// True for the five codes that code page 1252 leaves undefined.
constexpr bool IsUndefinedInCp1252(unsigned char code) {
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

/// The Unicode character of a code page 1252 byte.
constexpr char16_t Cp1252ToUnicode(unsigned char code) {
    return (code >= 0x80 && code <= 0x9F) ? detail::kCp1252High[code - 0x80] : char16_t{code};
}

/// The code page 1252 byte of a Unicode character, or none where the code page has none.
constexpr std::optional<unsigned char> UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (unsigned i = 0; i < detail::kCp1252High.size(); ++i)
        if (detail::kCp1252High[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

/// The lower-case letter of a code page 1252 byte; other bytes stay. Besides
/// "A" to "Z" the code page pairs the accented capitals 0xC0 to 0xDE (not the
/// sign 0xD7) with the letters 0x20 above them, and S, OE and Z with caron and
/// Y with diaeresis with their small letters.
constexpr unsigned char Cp1252ToLower(unsigned char code) {
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return static_cast<unsigned char>(code + 0x20);
    switch (code) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(code + 0x10);
    case 0x9F:
        return 0xFF;
    default:
        return code;
    }
}

/// Code page 1252 text as UTF-8.
inline std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char16_t u = Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

} // namespace quorvel
