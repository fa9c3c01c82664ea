#pragma once

// Tests that read files from ../shared: they lie beside the repository, not
// in it, so a plain clone has none of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorvel::testing {

/// Empty when `path` exists; otherwise the reason for skipping a test that
/// needs it, "skipped: <what> not found at <path>". Under CI, which lays
/// ../shared beside the clone and sets QUORVEL_REQUIRE_SHARED, a missing path
/// also fails the test, so that it is never skipped unseen. Use:
///     if (const std::string missing = MissingSharedFile(path, "corpus"); !missing.empty())
///         GTEST_SKIP() << missing;
inline std::string MissingSharedFile(const std::filesystem::path& path, const std::string& what) {
    if (std::filesystem::exists(path))
        return {};
    if (std::getenv("QUORVEL_REQUIRE_SHARED") != nullptr)
        ADD_FAILURE() << what << " not found at " << path.string();
    return "skipped: " + what + " not found at " + path.string();
}

} // namespace quorvel::testing
