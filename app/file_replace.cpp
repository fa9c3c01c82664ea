#include "file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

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

/// The new file as a device for the writer: every byte goes straight to the
/// system, and a refused write keeps the system's own reason (a buffered
/// file of the toolkit reports a full disk as an unknown error).
class TFileDescriptorDevice final : public QIODevice {
public:
    explicit TFileDescriptorDevice(int fd) : fd_(fd) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    /// The system's error number of the first refused write, or 0.
    int Error() const { return error_; }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 written = 0;
        while (written < size) {
            const ssize_t put =
                ::write(fd_, data + written, static_cast<std::size_t>(size - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error_ = errno;
                setErrorString(QString::fromLocal8Bit(std::strerror(error_)));
                return -1;
            }
            written += put;
        }
        return written;
    }

private:
    int fd_;
    int error_ = 0;
};

/// A new file beside `target`, with the permissions a new file gets (0666
/// less the process's umask); none when the folder takes no new file.
std::unique_ptr<TPendingFile> CreateBeside(const std::string& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            target + "." + std::to_string(QRandomGenerator::global()->generate()) + ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return std::make_unique<TPendingFile>(path, fd);
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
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
void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

bool ReplaceFile(const QString& fileName, const std::function<bool(QIODevice& file)>& write) {
    const std::string shownName = QDir::toNativeSeparators(fileName).toStdString();
    const auto cannotCreate = [&] {
        return std::runtime_error("Datei " + shownName + " kann nicht erstellt werden");
    };
    // A symbolic link is the user's way to keep the file elsewhere: the file
    // it leads to is replaced, not the link.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fileName;
    const std::string path = QFile::encodeName(target).toStdString();

    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    // A FIFO or device is not replaced by a file, and opening one to write
    // could wait for a reader forever.
    if (replacing && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0))
        throw cannotCreate();
    const std::unique_ptr<TPendingFile> pending = CreateBeside(path);
    if (!pending)
        throw cannotCreate();

    TFileDescriptorDevice device(pending->Fd());
    bool written = false;
    try {
        written = write(device);
    } catch (const std::exception&) {
        // The writer's own message lacks the file's name.
        if (device.Error() != 0)
            throw SystemError(shownName, device.Error());
        throw;
    }
    if (device.Error() != 0)
        throw SystemError(shownName, device.Error());
    if (!written)
        return false;
    if (replacing)
        KeepOwnerAndMode(pending->Fd(), old);
    if (::fsync(pending->Fd()) != 0)
        throw SystemError(shownName, errno);
    if (const int error = pending->Close())
        throw SystemError(shownName, error);
    if (::rename(pending->Path().c_str(), path.c_str()) != 0)
        throw SystemError(shownName, errno);
    pending->Placed();
    SyncFolder(QFileInfo(target).absolutePath());
    return true;
}

void ReplaceFileContent(const QString& fileName, std::string_view bytes) {
    ReplaceFile(fileName, [bytes](QIODevice& file) {
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(bytes.data(), size) != size)
            throw std::runtime_error(file.errorString().toStdString());
        return true;
    });
}

} // namespace quorvel
