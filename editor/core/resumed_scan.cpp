#include "resumed_scan.h"

#include "line_walk.h"

namespace quorvel {

TScanPoints::TRecorder StartLineFor(TCustomHighlighter& highlighter, TScanPoints* points,
                                    const TScanPoints::TLine& line, std::int32_t byte,
                                    std::int32_t lineIndex) {
    if (points == nullptr || line.text.size() < TScanPoints::kLongLine) {
        highlighter.SetRangeState(line.start);
        highlighter.StartLine(line.text, lineIndex);
        return {};
    }
    highlighter.StartLineAt(line.text, lineIndex, line.start, points->Before(line, byte));
    return points->Recorder(line);
}

TRangeState ScanLineToEnd(TCustomHighlighter& highlighter, TScanPoints* points, std::int32_t index,
                          std::uint64_t version, std::string_view text, TRangeState start) {
    if (points == nullptr || text.size() < TScanPoints::kLongLine)
        return StateAfterLine(highlighter, start, index, text);
    const TScanPoints::TLine line{index, version, text, start};
    TScanPoints::TRecorder recorder =
        StartLineFor(highlighter, points, line, static_cast<std::int32_t>(text.size()), index);
    while (!highlighter.AtLineEnd()) {
        recorder.Passed(highlighter.PointAfterToken());
        if (recorder.Rejoined())
            return recorder.End();
        highlighter.NextToken();
    }
    recorder.Finished(highlighter.GetRangeState());
    return highlighter.GetRangeState();
}

} // namespace quorvel
