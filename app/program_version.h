#pragma once

namespace quorvel {

/// The version the build was made from, as "major.minor.patch".
const char* ProgramVersion();

} // namespace quorvel
