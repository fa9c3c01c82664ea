#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assembly/letter_case.h"

namespace quorvel {

/// A plain number as the assembler writes one: "0x3F", "$3F", "0b101" or
/// decimal digits; nothing for anything else (expressions included).
inline std::optional<std::uint64_t> NumberOfText(std::string_view text) {
    int base = 10;
    if (StartsIgnoringCase(text, "0x")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (StartsIgnoringCase(text, "0b")) {
        base = 2;
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quorvel
