/*
 * Measures the text once and throws EFileError naming the path and limit when its line count,
 * checked first, or its longest line exceeds that limit.
 */
#include "text_limits.h"

#include "editor/core/file_bytes.h"

namespace quorvel {

void RefuseTextBeyondLimit(std::string_view text, const std::string& path, std::size_t limit) {
    const TLineExtent extent = MeasureLines(text);
    const std::string most = std::to_string(limit);
    if (extent.Lines > limit)
        throw EFileError("cannot highlight " + path + ": more than " + most + " lines");
    if (extent.Longest > limit)
        throw EFileError("cannot highlight " + path + ": a line longer than " + most + " bytes");
}

} // namespace quorvel
