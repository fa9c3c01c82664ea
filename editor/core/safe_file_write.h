#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

/// The new file as its writer sees it: every byte goes straight to the
/// system, and a refused write keeps the system's own reason.
class TFileSink {
public:
    explicit TFileSink(int fd) : fd_(fd) {}

    /// Writes all of `bytes`; false when the system refuses (then `Error` tells why).
    bool Write(std::string_view bytes);
    /// The system's error number of the first refused write, or 0.
    int Error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

/// Writes the file `path` through `write`, which fills the sink it is handed.
/// The bytes go to a new file beside it first, which takes the file's place
/// only when `write` returns true and every byte reached the disk, so a
/// failed or cancelled write leaves the old file as it was. A replaced file
/// keeps its owner, group and permission bits; a symbolic link stays a link
/// and the file it leads to is replaced. Returns what `write` returned.
///
/// Throws std::runtime_error with "Datei <path> kann nicht erstellt werden"
/// when the file cannot be created (no such folder, no right to write, not a
/// regular file), and with "<path>: <the system's reason>" when writing or
/// replacing fails (a full disk: "No space left on device").
bool ReplaceFileWith(const std::string& path, const std::function<bool(TFileSink& file)>& write);

} // namespace quorvel
