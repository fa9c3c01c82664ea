#pragma once

#include "editor/core/token_attributes.h"

#include <string>
#include <string_view>

namespace quorvel {

/// A range or group name for a listing line: every byte below 32, byte 127 and the
/// backslash as `\xHH` (lower-case hex), so that a name never breaks the line
/// or reads as something else.
std::string EscapeListingName(std::string_view name);

/// The letters of the font styles in the order B I U S, or "-" for none.
std::string StyleLetters(TFontStyles style);

/// "<fg> <bg> <letters>" of a style record; none stands for plain text,
/// which has neither colours nor font styles.
std::string StyleFields(const TTokenAttributes* style);

} // namespace quorvel
