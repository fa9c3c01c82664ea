/*
 * Scans one line to its end and returns the state its next line starts in. Short lines, and any
 * line when no point store is given, go straight to StateAfterLine. Long lines resume from the
 * last kept point before the line's end, and a recorder takes points along the way.
 */
#include "resumed_scan.h"

#include "line_walk.h"

namespace quorvel {

TRangeState ScanLineToEnd(TCustomHighlighter& highlighter, TScanPoints* points, std::int32_t index,
                          std::uint64_t version, std::string_view text, TRangeState start) {
    if (points == nullptr || text.size() < TScanPoints::kLongLine)
        return StateAfterLine(highlighter, start, index, text);
    const TScanPoints::TLine line{index, version, text, start};
    const TScanPoint from =
        points->Before(line, TByteColumn(static_cast<std::int32_t>(text.size())));
    TScanPoints::TRecorder recorder = points->Recorder(line);
    const std::optional<TRangeState> end = ScanLineFrom(
        highlighter, start, from, index, text, [&](const TWalkedToken<TCustomHighlighter>& token) {
            recorder.Passed(token.PointAfter());
            return recorder.Rejoined() ? TWalkStep::Stop : TWalkStep::Next;
        });
    // With no end state, the entry's kept end is returned. The callback asks to stop only once the
    // recorder has rejoined a point from before the edit.
    if (!end)
        return recorder.End();
    recorder.Finished(*end);
    return *end;
}

} // namespace quorvel
