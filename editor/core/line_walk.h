#pragma once

#include "custom_highlighter.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace quorvel {

/// What a visitor of a line walk answers for a token: go on, or stop there.
enum class TWalkStep : std::uint8_t { Next, Stop };

/// The token a line walk stands on, read from the highlighter while it is the
/// current one: valid only during the visitor's call.
template <class Highlighter> class TWalkedToken {
public:
    explicit TWalkedToken(const Highlighter& highlighter) : highlighter_(highlighter) {}

    /// Byte columns of the line as it was handed in.
    std::int32_t Start() const { return highlighter_.TokenStart(); }
    std::string_view Text() const { return highlighter_.TokenText(); }
    std::int32_t End() const { return Start() + static_cast<std::int32_t>(Text().size()); }
    TTokenAttributes* Style() const { return highlighter_.TokenStyle(); }
    std::int32_t Kind() const { return highlighter_.TokenKind(); }
    /// The state the token leaves the line in: the one to ask the styles of a
    /// role and the word characters in, right after this token.
    TRangeState StateAfter() const { return highlighter_.GetRangeState(); }

private:
    const Highlighter& highlighter_;
};

/// Walks `line`, which starts in `state`, token by token: every reader of a
/// line's tokens comes through here, so that none of them depends on where an
/// earlier one left the highlighter. `visitor` is called with each
/// `TWalkedToken` and may answer `TWalkStep::Stop` (or nothing, to take every
/// token). Returns the state after the line's end step, the one the next line
/// starts in, or none when the visitor stopped the walk early. `lineIndex` is
/// the line's 0-based index; it does not change the tokens. Given a
/// highlighter of a final class, the calls go straight to it.
template <class Highlighter, class Visitor>
std::optional<TRangeState> ScanLine(Highlighter& highlighter, TRangeState state,
                                    std::int32_t lineIndex, std::string_view line,
                                    Visitor&& visitor) {
    using TToken = TWalkedToken<Highlighter>;
    highlighter.SetRangeState(state);
    highlighter.StartLine(line, lineIndex);
    const TToken token(highlighter);
    while (!highlighter.AtLineEnd()) {
        if constexpr (std::is_void_v<std::invoke_result_t<Visitor&, const TToken&>>) {
            visitor(token);
        } else if (visitor(token) == TWalkStep::Stop) {
            return std::nullopt;
        }
        highlighter.NextToken();
    }
    return highlighter.GetRangeState();
}

/// The state a line that starts in `state` ends in, its tokens unseen.
template <class Highlighter>
TRangeState StateAfterLine(Highlighter& highlighter, TRangeState state, std::int32_t lineIndex,
                           std::string_view line) {
    return *ScanLine(highlighter, state, lineIndex, line, [](const TWalkedToken<Highlighter>&) {});
}

/// The state a text's first line starts in.
template <class Highlighter> TRangeState FirstLineState(Highlighter& highlighter) {
    highlighter.ResetRangeState();
    return highlighter.GetRangeState();
}

} // namespace quorvel
