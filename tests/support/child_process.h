#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::test {

/// How a child program ended and what it printed.
struct TChildRun {
    /// The exit code; -1 when it did not exit by itself (a signal, or ended
    /// after the time given).
    int exitCode = -1;
    /// Standard output and errors, as they came.
    std::string output;
};

/// Runs `program` with `arguments` (no shell) in `folder` and waits for it,
/// at most `limit`, after which it is killed. Throws std::runtime_error when
/// it cannot be started.
TChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, std::chrono::seconds limit);

} // namespace quorvel::test
