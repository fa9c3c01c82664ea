/*
 * Converts between markup value texts and model values. The parsers never fail: a malformed or
 * out-of-range integer gives 0, an unknown version type gives Internal Test, and unknown style
 * letters are dropped. FormatStyle writes the letters ParseStyle reads, and DecodeEntities
 * reverses EncodeEntities, so styles and texts survive a write followed by a read.
 */
#include "markup_values.h"

#include <array>
#include <cstdio>

namespace quorvel::markup {

namespace {

// Gives a hexadecimal digit's value in either letter case, or -1 for any other character, which
// ParseHex treats as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Empty digits, a non-digit or more than 32 bits all give 0. The bound is checked after each
// digit, so the 64-bit accumulator stays small. For example, "FFFFFFFF" reaches 0xFFFFFFFF and
// returns -1, while "100000000" passes the bound and gives 0.
std::int32_t ParseHex(std::string_view digits) {
    if (digits.empty())
        return 0;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFULL)
            return 0;
    }
    // The 32-bit pattern: the highest bit set reads as a negative number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

std::int32_t ParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    // A sign cannot precede a hex prefix: in "-$10" the '$' fails the decimal digit check and
    // gives 0. A bare "0x" reaches ParseHex with no digits and also gives 0.
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X')
        return ParseHex(text.substr(1));
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.substr(2));
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return 0;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        // The bound admits 2147483648 so that "-2147483648" parses. Without a minus sign that
        // value is rejected below as out of range.
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return 0;
    return static_cast<std::int32_t>(value);
}

// Only the input is folded, since the constant is already lowercase. So "TRUE" and "True" pass,
// while " true" fails on its length.
bool ParseFlag(std::string_view text) {
    constexpr std::string_view truth = "true";
    if (text.size() != truth.size())
        return false;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        if (LowerAscii(text[i]) != truth[i])
            return false;
    }
    return true;
}

TFontStyles ParseStyle(std::string_view text) {
    TFontStyles style;
    for (const char c : text) {
        if (c == 'B')
            style.Include(TFontStyle::fsBold);
        else if (c == 'I')
            style.Include(TFontStyle::fsItalic);
        else if (c == 'U')
            style.Include(TFontStyle::fsUnderline);
        else if (c == 'S')
            style.Include(TFontStyle::fsStrikeOut);
    }
    return style;
}

TVersionType ParseVersionType(std::string_view text) {
    if (text == "Beta")
        return TVersionType::vtBeta;
    if (text == "Release")
        return TVersionType::vtRelease;
    return TVersionType::vtInternalTest;
}

// Letters come out in the fixed order B, I, U, S, whatever order was read, so "SB" read and
// written back becomes "BS".
std::string FormatStyle(TFontStyles style) {
    std::string text;
    if (style.Has(TFontStyle::fsBold))
        text += 'B';
    if (style.Has(TFontStyle::fsItalic))
        text += 'I';
    if (style.Has(TFontStyle::fsUnderline))
        text += 'U';
    if (style.Has(TFontStyle::fsStrikeOut))
        text += 'S';
    return text;
}

std::string FormatDate(double date) {
    if (date == 0)
        return "0"; // also for -0
    std::array<char, 64> buffer{};
    // The 64 bytes exceed what %.15g produces, so the length returned is the count actually
    // written. For example, 45000.5 gives "45000.5".
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.15g", date);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The four entities are tried at each '&'. An unmatched '&' is copied and the scan moves one byte,
// so "&amp;lt;" decodes to "&lt;", not "<".
std::string DecodeEntities(std::string_view text) {
    struct TEntity {
        std::string_view Markup;
        char Character;
    };
    static constexpr std::array<TEntity, 4> entities = {
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&qt;", '"'}, {"&amp;", '&'}}};
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '&') {
            bool found = false;
            for (const TEntity& entity : entities) {
                if (text.substr(i).starts_with(entity.Markup)) {
                    decoded += entity.Character;
                    i += entity.Markup.size();
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
        }
        decoded += c;
        ++i;
    }
    return decoded;
}

std::string EncodeEntities(std::string_view text) {
    // One pass with the same result as the four replacements in turn: an
    // ampersand produced by a replacement is never encoded again.
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Each special character becomes its entity, so a<"b> becomes a&lt;&qt;b&gt;.
        switch (c) {
        case '&':
            encoded += "&amp;";
            break;
        case '<':
            encoded += "&lt;";
            break;
        case '"':
            encoded += "&qt;";
            break;
        case '>':
            encoded += "&gt;";
            break;
        default:
            encoded += c;
        }
    }
    return encoded;
}

} // namespace quorvel::markup
