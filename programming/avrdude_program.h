#pragma once

#include <string>

namespace quorvel {

/// Where avrdude is, or why it cannot be used (German, UTF-8).
struct TAvrdudeProgram {
    std::string path;
    std::string error;
};

/// avrdude: the program that QUORVEL_AVRDUDE names when it is set, otherwise
/// avrdude on the PATH.
TAvrdudeProgram FindAvrdude();

/// The same from the two values given: `configured` for QUORVEL_AVRDUDE and
/// `searchPath` for PATH, each null when not set.
TAvrdudeProgram FindAvrdude(const char* configured, const char* searchPath);

} // namespace quorvel
