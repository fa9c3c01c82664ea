#pragma once

#include "editor/core/token_attributes.h"
#include "info.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::markup {

// Conversions between markup value texts and model values.

/// Tag names and flags ignore the letter case of ASCII letters only.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// A 32-bit signed integer: decimal with an optional sign, or hexadecimal
/// behind "$", "x", "X", "0x" or "0X"; leading blanks allowed, nothing after
/// the digits. Any other text, and a value out of range, gives 0.
std::int32_t ParseInteger(std::string_view text);
/// True exactly for "true" in any letter case.
bool ParseFlag(std::string_view text);
/// The capitals B, I, U and S wherever they stand; everything else is ignored.
TFontStyles ParseStyle(std::string_view text);
/// "Beta" and "Release" exactly; anything else is Internal Test.
TVersionType ParseVersionType(std::string_view text);

std::string FormatStyle(TFontStyles style);
/// General notation with at most 15 significant digits and "." as separator.
std::string FormatDate(double date);

/// The four entities "&lt;", "&gt;", "&qt;", "&amp;" decoded in one pass; any
/// other "&" stands for itself.
std::string DecodeEntities(std::string_view text);
/// "&" first, then "<", the double quote and ">".
std::string EncodeEntities(std::string_view text);

} // namespace quorvel::markup
