#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

/// Credits of a rule set's author.
struct TAuthorInfo {
    std::string Name;
    std::string Email;
    std::string Web;
    std::string Copyright;
    std::string Company;
    std::string Remark;
};

/// The maturity of a rule set.
enum class TVersionType : std::uint8_t { vtInternalTest = 0, vtBeta = 1, vtRelease = 2 };

struct TVersionInfo {
    std::int32_t Version = 0;
    std::int32_t Revision = 0;
    TVersionType Type = TVersionType::vtInternalTest;
    /// A date-time as a day count with the time of day as fraction.
    double Date = 0;
};

/// What the rule set is for.
struct THighInfo {
    std::string Name;
    std::string FileTypeName;
    std::string Layout;
};

/// Descriptive information that travels with a rule set. Only `Sample` is used
/// outside reading and writing: it is the highlighter's sample text.
struct TInfo {
    TAuthorInfo Author;
    TVersionInfo Version;
    THighInfo General;
    std::vector<std::string> History;
    std::vector<std::string> Sample;
};

} // namespace quorvel
