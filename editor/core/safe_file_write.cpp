#include "safe_file_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

std::runtime_error SystemError(const std::string& shownName, int error) {
    return std::runtime_error(shownName + ": " + std::strerror(error));
}

/// The new content's file until it takes the target's place: closed, and
/// removed unless it was moved there, however the save ends.
class TPendingFile {
public:
    TPendingFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TPendingFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!placed_)
            ::unlink(path_.c_str());
    }
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    /// Closes the file; a late write error (some file systems report a full
    /// disk only here) comes back as the system's error number, else 0.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void Placed() { placed_ = true; }

private:
    std::string path_;
    int fd_;
    bool placed_ = false;
};

/// A new file beside `target`, with the permissions a new file gets (0666
/// less the process's umask); none when the folder takes no new file.
std::unique_ptr<TPendingFile> CreateBeside(const std::string& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = target + "." + std::to_string(random() & 0xFFFFFFFFU) + ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::make_unique<TPendingFile>(path, fd);
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

/// The file a save replaces: a symbolic link is the user's way to keep the
/// file elsewhere, so the file it leads to is replaced, not the link.
std::string TargetOf(const std::string& path) {
    struct stat link {};
    struct stat file {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::stat(path.c_str(), &file) != 0)
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

/// Gives the new file the owner, group and permission bits of the file it
/// replaces. Only a privileged process may give a file away; otherwise the
/// group is kept where the user belongs to it, and the file is the user's.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // After the owner: a change of owner clears the set-user-ID bits.
    (void)::fchmod(fd, old.st_mode & 07777);
}

/// Makes the rename itself durable; a failure here loses nothing written.
void SyncFolderOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    if (error)
        return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

bool TFileSink::Write(std::string_view bytes) {
    if (error_ != 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool ReplaceFileWith(const std::string& path, const std::function<bool(TFileSink& file)>& write) {
    const auto cannotCreate = [&] {
        return std::runtime_error("Datei " + path + " kann nicht erstellt werden");
    };
    const std::string target = TargetOf(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // A FIFO or device is not replaced by a file, and opening one to write
    // could wait for a reader forever.
    if (replacing && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        throw cannotCreate();
    const std::unique_ptr<TPendingFile> pending = CreateBeside(target);
    if (!pending)
        throw cannotCreate();

    TFileSink sink(pending->Fd());
    bool written = false;
    try {
        written = write(sink);
    } catch (const std::exception&) {
        // The writer's own message lacks the file's name.
        if (sink.Error() != 0)
            throw SystemError(path, sink.Error());
        throw;
    }
    if (sink.Error() != 0)
        throw SystemError(path, sink.Error());
    if (!written)
        return false;
    if (replacing)
        KeepOwnerAndMode(pending->Fd(), old);
    if (::fsync(pending->Fd()) != 0)
        throw SystemError(path, errno);
    if (const int error = pending->Close())
        throw SystemError(path, error);
    if (::rename(pending->Path().c_str(), target.c_str()) != 0)
        throw SystemError(path, errno);
    pending->Placed();
    SyncFolderOf(target);
    return true;
}

} // namespace quorvel
