#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace quorvel {

/// Well-formed rule markup for a small rule tree drawn from the fuzzer's
/// bytes: nested ranges with short opening and closing texts, keyword groups,
/// flags, delimiter sets and styles. Texts come mostly from a few characters
/// that are letters, digits, delimiters or markup characters, so that keywords,
/// opening and closing texts often share prefixes or collide.
std::string GenerateRuleMarkup(FuzzedDataProvider& data);

} // namespace quorvel
