#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvel {

/// Called for each line in assembly order: the file it is in, its 1-based
/// number and its text. Returning false ends the walk.
using TSourceLineVisitor =
    std::function<bool(const std::filesystem::path& file, int line, std::string_view text)>;

/// Visits the lines of `text` (the source `sourceFile` as it is now) and, at
/// each ".include" line, first the lines of the file it includes, found in
/// `folders` as the assembler finds it (letter case ignored). An include
/// that cannot be read is passed over; `onMissing` hears of it. A file
/// included again, or too deep, is not walked again.
void WalkSource(const std::filesystem::path& sourceFile, std::string_view text,
                const std::vector<std::filesystem::path>& folders, const TSourceLineVisitor& visit,
                const std::function<void(const std::filesystem::path& from, int line,
                                         std::string_view name)>& onMissing = {});

} // namespace quorvel
