#pragma once

// The yardstick for the line scan: every token of a line cut one at a time
// through its lookup entry, with no shortcut, beside the line scan itself.

#include "editor/core/line_walk.h"
#include "highlighter/rule_highlighter.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct TCutToken {
    std::int32_t Begin;
    std::int32_t End;
    const TTokenAttributes* Style;
    TRangeState RangeAfter;

    bool operator==(const TCutToken&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TCutToken& token) {
    return out << "[" << token.Begin << "," << token.End << ")";
}

/// The range and all its sub-ranges, depth first.
inline std::vector<const TRuleRange*> AllRanges(const TRuleRange& range) {
    std::vector<const TRuleRange*> ranges{&range};
    for (const auto& sub : range.Range()) {
        const std::vector<const TRuleRange*> below = AllRanges(*sub);
        ranges.insert(ranges.end(), below.begin(), below.end());
    }
    return ranges;
}

/// One token at a time through the entries; the last element is the end-of-line
/// step (an empty token at the line's end with the range the next line gets).
inline std::vector<TCutToken> ScanByEntries(const TRuleRange& start, std::string_view line) {
    std::string mapped = start.TextMap(line);
    mapped += '\0';
    TScanCursor cursor{reinterpret_cast<const unsigned char*>(mapped.data()), 0, &start};
    std::vector<TCutToken> tokens;
    do {
        const std::int32_t begin = cursor.Run;
        const TRuleSymbol* symbol = TRuleHighlighter::ScanOneToken(cursor);
        tokens.push_back({begin, cursor.Run, symbol->Attributes, cursor.Range});
    } while (mapped[static_cast<std::size_t>(cursor.Run)] != '\0');
    const TRuleRange* after = cursor.Range;
    if (after->CloseOnEol || after->CloseOnTerm)
        after = after->Parent();
    tokens.push_back({cursor.Run, cursor.Run, nullptr, after});
    return tokens;
}

/// The tokens `walk` hands its visitor, closed by the line's end with the
/// state after it.
template <class Walk> std::vector<TCutToken> CollectWalk(std::string_view line, Walk&& walk) {
    std::vector<TCutToken> tokens;
    const TRangeState after = *walk([&](const TWalkedToken<TRuleHighlighter>& token) {
        tokens.push_back({token.Start(), token.End(), token.Style(), token.StateAfter()});
    });
    const auto end = static_cast<std::int32_t>(line.size());
    tokens.push_back({end, end, nullptr, after});
    return tokens;
}

/// The same line as the editor scans it; the last element as above.
inline std::vector<TCutToken> ScanByLine(TRuleHighlighter& highlighter, const TRuleRange& start,
                                         std::string_view line) {
    return CollectWalk(
        line, [&](auto&& visitor) { return ScanLine(highlighter, &start, 0, line, visitor); });
}

/// The same line scanned from `point` on, a boundary that a scan from
/// `start` passes; the last element as above.
inline std::vector<TCutToken> ScanResumedAt(TRuleHighlighter& highlighter, const TRuleRange& start,
                                            std::string_view line, TScanPoint point) {
    return CollectWalk(line, [&](auto&& visitor) {
        return ScanLineFrom(highlighter, &start, point, 0, line, visitor);
    });
}

} // namespace quorvel
