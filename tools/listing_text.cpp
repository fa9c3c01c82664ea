/*
 * Formats the pieces of listing lines: names with control bytes and backslashes hex-escaped,
 * font-style letters, and the colour and style fields of a possibly absent style record.
 */
#include "listing_text.h"

#include "highlighter/markup_values.h"

namespace quorvel {

std::string EscapeListingName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        // A tab (9) becomes \x09 and a backslash (92) becomes \x5c, so a literal backslash never
        // looks like an escape.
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
    const std::string letters = markup::FormatStyle(style);
    return letters.empty() ? "-" : letters;
}

std::string StyleFields(const TTokenAttributes* style) {
    // A null style prints clNone for both colours and "-" for the letters.
    const TColor fg = style != nullptr ? style->Foreground() : clNone;
    const TColor bg = style != nullptr ? style->Background() : clNone;
    const TFontStyles fonts = style != nullptr ? style->Style() : TFontStyles{};
    return std::to_string(fg) + ' ' + std::to_string(bg) + ' ' + StyleLetters(fonts);
}

} // namespace quorvel
