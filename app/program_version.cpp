#include "program_version.h"

namespace quorvel {

const char* ProgramVersion() {
    // Set by the build from the project's version, in this file only, so that
    // a new version recompiles one file.
    return QUORVEL_VERSION;
}

} // namespace quorvel
