#pragma once

#include "editor/core/line_extent.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

/// Throws `EFileError`, naming `path`, when `text` has more lines than
/// `limit` or a line longer than it: the tool counts lines and columns in 32
/// bits, as the editor does, and refuses what it would miscount.
void RefuseTextBeyondLimit(std::string_view text, const std::string& path,
                           std::size_t limit = kMaxLineExtent);

} // namespace quorvel
