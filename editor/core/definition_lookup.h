#pragma once

#include "char_set.h"
#include "document.h"
#include "text_pos.h"

#include <optional>
#include <string_view>

namespace quorvel {

/// The characters of an assembler name: letters, digits and "_".
constexpr TCharSet kAssemblerNameChars = TCharSet::Range('0', '9') | TCharSet::Range('A', 'Z') |
                                         TCharSet::Range('a', 'z') | TCharSet::Of("_");

/// The longest name whose definition is looked up. Real names are far
/// shorter; a word of megabytes (a line of data) would only cost a search
/// through the whole document for nothing.
inline constexpr std::size_t kLongestLookedUpName = 256;

/// The assembler name under `column` of `line` (letters, digits and "_"), or
/// the one that ends right before it; empty when there is none.
std::string_view NameAt(std::string_view line, std::int32_t column);

/// Whether `line` defines `name` (letters in any case): a label "name:" at
/// the line's start (blanks may come first), or an `.equ`, `.set`, `.def` or
/// `.define` of the name, or a `.macro` of it.
bool DefinesName(std::string_view line, std::string_view name);

/// The definition of `name` in force at `at`'s line: the last line before it
/// that defines the name (a `.set` or `.def` may define it again), else the
/// first line after it, else that line itself; the place is the name's start
/// there.
std::optional<TTextPos> FindDefinition(const TDocument& document, std::string_view name,
                                       TTextPos at);

} // namespace quorvel
