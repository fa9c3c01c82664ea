#include "listing_text.h"

namespace quorvel {

std::string EscapeRangeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127 || c == '\\') {
            escaped += "\\x";
            escaped += kHex[code >> 4];
            escaped += kHex[code & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string StyleLetters(TFontStyles style) {
    std::string letters;
    if (style.Has(TFontStyle::fsBold))
        letters += 'B';
    if (style.Has(TFontStyle::fsItalic))
        letters += 'I';
    if (style.Has(TFontStyle::fsUnderline))
        letters += 'U';
    if (style.Has(TFontStyle::fsStrikeOut))
        letters += 'S';
    return letters.empty() ? "-" : letters;
}

} // namespace quorvel
