#pragma once

#include "custom_highlighter.h"
#include "scan_point.h"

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
    /// The boundary behind the token, where a later walk can go on.
    TScanPoint PointAfter() const { return {End(), StateAfter()}; }

private:
    const Highlighter& highlighter_;
};

namespace line_walk_detail {

/// The token loop of every walk, over the line the highlighter has begun.
template <class Highlighter, class Visitor>
std::optional<TRangeState> WalkTokens(Highlighter& highlighter, Visitor& visitor) {
    using TToken = TWalkedToken<Highlighter>;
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

} // namespace line_walk_detail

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
    highlighter.SetRangeState(state);
    highlighter.StartLine(line, lineIndex);
    return line_walk_detail::WalkTokens(highlighter, visitor);
}

/// Walks `line`, which starts in `lineStart`, from `point` on: a boundary
/// that a walk from the line's start passed on the same bytes up to the
/// point's own. The visitor sees exactly the tokens `ScanLine` shows from
/// that boundary on, and the result is the same; a long line is walked from
/// a kept point this way instead of from its start.
template <class Highlighter, class Visitor>
std::optional<TRangeState> ScanLineFrom(Highlighter& highlighter, TRangeState lineStart,
                                        TScanPoint point, std::int32_t lineIndex,
                                        std::string_view line, Visitor&& visitor) {
    highlighter.StartLineAt(line, lineIndex, lineStart, point);
    return line_walk_detail::WalkTokens(highlighter, visitor);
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
