#pragma once

#include "editor/core/token_attributes.h"

#include <cstdint>
#include <string>
#include <utility>

namespace quorvel {

class TRuleRange;

/// What may follow a symbol's text for the symbol to count.
enum : std::uint8_t {
    erNotGiven = 0, ///< preparation derives it from the text's last character
    erAnyTerm = 1,  ///< any character may follow
    erNeedTerm = 2, ///< a delimiter of the range must follow
};

/// One recognisable text of a range: a keyword, or a range's opening or
/// closing text. Neither the style nor the target range is owned.
struct TRuleSymbol {
    TRuleSymbol(std::string text, TTokenAttributes* attributes)
        : Text(std::move(text)), Attributes(attributes) {}

    std::string Text;
    TTokenAttributes* Attributes = nullptr;
    TRuleRange* TargetRange = nullptr;
    std::uint8_t EndRule = erNotGiven;
    /// A word of one of the range's keyword groups (it may also open a range).
    bool Keyword = false;
};

} // namespace quorvel
