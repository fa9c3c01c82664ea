#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace quorvel {

/// What the command line asks the program to do.
struct TStartArguments {
    enum class TAction { Run, Help, Version, UsageError };

    TAction action = TAction::Run;
    /// The file to open at start (bytes as given); empty for none.
    std::string file;
    /// What is wrong, for `UsageError`.
    std::string error;
};

/// Reads the arguments that follow the program name, before the window
/// system starts, so that help, version and wrong use need no display:
/// `--help` or `-h` and `--version` win wherever they stand; otherwise at most
/// one file name, after `--` also one that begins with "-". The toolkit's own
/// options (`-platform offscreen`, `-style NAME`, `-reverse`, ...) are passed
/// over with their values, for the toolkit takes them itself. Any other option
/// is a usage error.
TStartArguments ParseStartArguments(std::span<const char* const> args);

/// Prints what help, version or a usage error ask for (help and version to
/// `out`, the error to `err`) and returns the exit code: 0, or 2 for a usage
/// error.
int ReportStartArguments(const TStartArguments& arguments, std::ostream& out, std::ostream& err);

} // namespace quorvel
