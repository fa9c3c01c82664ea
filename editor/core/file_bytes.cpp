#include "file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace quorvel {
namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void Fail(const std::filesystem::path& path) {
    throw EFileError("cannot read " + path.string() + ": " + std::strerror(errno));
}

} // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        Fail(path);
    std::string bytes;
    // Read to the end rather than trusting a size: pipes and special files
    // have none, and a file may grow meanwhile. The size of a regular file
    // still sets the room, so that a large file is read straight into place
    // without being copied on as the string grows.
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    if (std::ferror(file.get()))
        Fail(path);
    return bytes;
}

} // namespace quorvel
