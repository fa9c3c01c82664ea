#include "document.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr std::uint64_t kOwnedBit = 1;

std::runtime_error FileError(const char* pattern, const std::string& path) {
    std::string message = pattern;
    message.replace(message.find("%s"), 2, path);
    return std::runtime_error(message);
}

std::runtime_error SystemError(const std::string& path, int error) {
    return std::runtime_error(path + ": " + std::strerror(error));
}

/// Closes a file descriptor when the reading is over, however it ends.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : fd_(fd) {}
    ~TFileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string ReadWholeFile(const std::string& path) {
    const TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw FileError("Datei %s kann nicht geöffnet werden", path);
    std::string bytes;
    // The size is a hint only: special files report none, and a file may grow.
    std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    bytes.resize(capacity);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError(path, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace

TRangeState UnscannedState() {
    static const char marker = 0;
    return &marker;
}

std::string_view TDocument::Line(std::int32_t index) const {
    const TLineRef& ref = lines_[Index(index)];
    if (ref.sizeAndOwned & kOwnedBit)
        return owned_[ref.where];
    return std::string_view(block_.data() + ref.where, ref.sizeAndOwned >> 1);
}

void TDocument::Clear() {
    lines_.Clear();
    states_.Clear();
    owned_.clear();
    owned_.shrink_to_fit();
    freeSlots_.clear();
    freeSlots_.shrink_to_fit();
    block_.clear();
    block_.shrink_to_fit();
}

void TDocument::LoadFromBytes(std::string bytes) {
    std::size_t count = 0;
    SplitLines(bytes, [&](std::string_view) { ++count; });
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("too many lines");

    // Built aside and swapped in, so a failure leaves the document as it was.
    TGapVector<TLineRef> lines;
    lines.Reserve(count);
    const char* const base = bytes.data();
    const TLineBreakStyle style = SplitLines(bytes, [&](std::string_view line) {
        lines.PushBack({static_cast<std::uint64_t>(line.data() - base),
                        static_cast<std::uint64_t>(line.size()) << 1});
    });
    TGapVector<TRangeState> states;
    states.Reserve(count);
    states.Insert(0, count, UnscannedState());

    Clear();
    block_ = std::move(bytes);
    lines_ = std::move(lines);
    states_ = std::move(states);
    lineBreakStyle_ = style;
}

void TDocument::LoadFromFile(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    try {
        LoadFromBytes(std::move(bytes));
    } catch (const std::runtime_error&) {
        throw FileError("Datei %s kann nicht geöffnet werden", path);
    }
}

void TDocument::WriteTo(std::ostream& out) const {
    const std::string_view lineBreak = LineBreakText(lineBreakStyle_);
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count && out; ++i) {
        const std::string_view line = Line(i);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.write(lineBreak.data(), static_cast<std::streamsize>(lineBreak.size()));
    }
    out.flush();
    if (!out)
        throw std::runtime_error("write error");
}

void TDocument::SaveToFile(const std::string& path) const {
    const TFileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        throw FileError("Datei %s kann nicht erstellt werden", path);
    std::string buffer;
    const std::string_view lineBreak = LineBreakText(lineBreakStyle_);
    const auto flush = [&] {
        std::size_t written = 0;
        while (written < buffer.size()) {
            const ssize_t put =
                ::write(file.Get(), buffer.data() + written, buffer.size() - written);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                throw SystemError(path, errno);
            }
            written += static_cast<std::size_t>(put);
        }
        buffer.clear();
    };
    constexpr std::size_t kChunk = 1 << 20;
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count; ++i) {
        buffer += Line(i);
        buffer += lineBreak;
        if (buffer.size() >= kChunk)
            flush();
    }
    flush();
}

TDocument::TLineRef TDocument::OwnedRef(std::string_view text) {
    std::uint64_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        owned_[slot].assign(text);
    } else {
        slot = owned_.size();
        owned_.emplace_back(text);
    }
    return {slot, (static_cast<std::uint64_t>(text.size()) << 1) | kOwnedBit};
}

void TDocument::ReleaseSlot(const TLineRef& ref) {
    if (!(ref.sizeAndOwned & kOwnedBit))
        return;
    owned_[ref.where].clear();
    owned_[ref.where].shrink_to_fit();
    freeSlots_.push_back(ref.where);
}

void TDocument::SetLine(std::int32_t index, std::string_view text) {
    TLineRef& ref = lines_[Index(index)];
    if (ref.sizeAndOwned & kOwnedBit) {
        owned_[ref.where].assign(text);
        ref.sizeAndOwned = (static_cast<std::uint64_t>(text.size()) << 1) | kOwnedBit;
        return;
    }
    ref = OwnedRef(text);
}

void TDocument::InsertLines(std::int32_t index, const std::vector<std::string_view>& texts) {
    const std::size_t at = Index(index);
    lines_.Insert(at, texts.size(), TLineRef{});
    states_.Insert(at, texts.size(), UnscannedState());
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines_[at + i] = OwnedRef(texts[i]);
}

void TDocument::DeleteLines(std::int32_t index, std::int32_t count) {
    const std::size_t at = Index(index);
    for (std::size_t i = 0; i < Index(count); ++i)
        ReleaseSlot(lines_[at + i]);
    lines_.Erase(at, Index(count));
    states_.Erase(at, Index(count));
}

std::size_t TDocument::MemoryUse() const {
    std::size_t bytes = block_.capacity() + (lines_.Size() * sizeof(TLineRef)) +
                        (states_.Size() * sizeof(TRangeState)) +
                        owned_.capacity() * sizeof(std::string);
    for (const std::string& text : owned_)
        bytes += text.capacity() > 15 ? text.capacity() : 0;
    return bytes;
}

} // namespace quorvel
