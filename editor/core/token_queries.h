#pragma once

#include "custom_highlighter.h"
#include "document.h"
#include "scan_points.h"
#include "text_pos.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvel {

/// The token under a place, as the highlighter reports it.
struct TTokenAtPos {
    TTokenAttributes* style = nullptr;
    std::int32_t kind = 0;
    std::int32_t start = 0;
    std::string text;
};

/// The token that covers `pos` (none past the end of the line or of the
/// document), scanned from the line's stored start state; a long line is
/// scanned from its nearest point in `points`.
std::optional<TTokenAtPos> TokenAt(const TDocument& document, TCustomHighlighter& highlighter,
                                   TTextPos pos, TScanPoints* points = nullptr);

/// Called with a line before its stored start state is read, so that a
/// caller whose states are scanned in slices can scan on to it.
using TKnowStateOf = std::function<void(std::int32_t line)>;

/// The partner of the bracket ("()", "[]", "{}" or "<>") at `pos`, or else of
/// the one just before it: the first bracket of the pair that balances it,
/// searched forward from an opening bracket and backward from a closing one.
/// With a highlighter, brackets scanned as plain text of their range (in a
/// string or a comment: a token whose style is the string or comment role's
/// record in the state right after it) do not count. None when `pos` is at no
/// bracket or the bracket has no partner.
std::optional<TTextPos> MatchingBracket(const TDocument& document, TCustomHighlighter* highlighter,
                                        TTextPos pos, const TKnowStateOf& knowStateOf);

} // namespace quorvel
