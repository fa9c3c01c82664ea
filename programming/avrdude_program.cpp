/*
 * Locates the avrdude executable. A non-empty QUORVEL_AVRDUDE value is used as it stands and must
 * name an executable regular file. Otherwise each folder of PATH is tried in order for a file
 * named avrdude. In the result exactly one of path and error is set.
 */
#include "avrdude_program.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

bool ExecutableFile(const std::string& path) {
    struct stat status {};
    // Both checks are needed: access alone would accept a searchable folder, and stat alone
    // ignores the execute permission.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

/// The first executable file `name` in the folders of `searchPath` (a PATH,
/// null when not set); empty when there is none.
std::string FindOnPath(std::string_view name, const char* searchPath) {
    std::string_view folders = searchPath != nullptr ? searchPath : "";
    while (!folders.empty()) {
        const std::size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // Folders are tried left to right, so "/usr/bin:/bin" tries "/usr/bin/avrdude" before
        // "/bin/avrdude", and the first hit wins.
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        // An empty entry names the current folder, as for the shell.
        std::string candidate =
            std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
        if (ExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace

TAvrdudeProgram FindAvrdude() {
    return FindAvrdude(std::getenv("QUORVEL_AVRDUDE"), std::getenv("PATH"));
}

TAvrdudeProgram FindAvrdude(const char* configured, const char* searchPath) {
    // An empty value counts as not set and falls through to PATH; a set value that fails is
    // reported as an error without searching PATH.
    if (configured != nullptr && *configured != '\0') {
        if (ExecutableFile(configured))
            return {configured, {}};
        return {{},
                "Die Umgebungsvariable QUORVEL_AVRDUDE nennt \u201E" + std::string(configured) +
                    "\u201C, aber das ist kein ausf\u00FChrbares Programm."};
    }
    if (std::string found = FindOnPath("avrdude", searchPath); !found.empty())
        return {std::move(found), {}};
    return {{},
            "avrdude wurde nicht gefunden. Bitte das Debian-Paket \u201Eavrdude\u201C installieren "
            "(apt-get install avrdude) oder in der Umgebungsvariablen QUORVEL_AVRDUDE den Pfad zu "
            "avrdude angeben."};
}

} // namespace quorvel
