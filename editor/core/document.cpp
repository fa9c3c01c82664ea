#include "document.h"

#include "huge_pages.h"
#include "line_extent.h"
#include "safe_file_write.h"
#include "side_by_side.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

std::runtime_error CannotOpen(const std::string& path) {
    return std::runtime_error("Datei " + path + " kann nicht geöffnet werden");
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

} // namespace

TDocument::TBlock TDocument::ReadWholeFile(const std::string& path) {
    // Opened without waiting: opening a FIFO for reading would otherwise block
    // until some process writes to it. Only regular files are read at all,
    // since a FIFO, socket or device may never end (or never answer), and the
    // reading runs on the thread that serves the window.
    const TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw CannotOpen(path);
    // The size is a hint only: files of kernel file systems report none, and a
    // file may grow while it is read. The buffer is not cleared first: every
    // byte that counts is read into it.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    if (info.st_size == 0)
        capacity = 65536;
    TBlock block{std::make_unique_for_overwrite<char[]>(capacity), 0};
    AdviseHugePages(block.data.get(), capacity);
    for (;;) {
        if (block.size == capacity) {
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            AdviseHugePages(larger.get(), capacity);
            std::memcpy(larger.get(), block.data.get(), block.size);
            block.data = std::move(larger);
        }
        const ssize_t got =
            ::read(file.Get(), block.data.get() + block.size, capacity - block.size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError(path, errno);
        }
        if (got == 0)
            return block;
        block.size += static_cast<std::size_t>(got);
    }
}

TRangeState UnscannedState() {
    static const char marker = 0;
    return &marker;
}

std::uint32_t TDocument::StateNumber(TRangeState state) {
    // Neighbouring lines mostly start in the same state.
    if (stateTable_[lastStateNumber_] == state)
        return lastStateNumber_;
    if (const auto found = stateNumbers_.find(state); found != stateNumbers_.end()) {
        lastStateNumber_ = found->second;
        return lastStateNumber_;
    }
    // In the table before the map: should the map fail to take it, the
    // entry is only unused, and the next meeting adds it again.
    const auto number = static_cast<std::uint32_t>(stateTable_.size());
    stateTable_.push_back(state);
    stateNumbers_.emplace(state, number);
    lastStateNumber_ = number;
    return number;
}

void TDocument::Clear() {
    ++version_;
    lines_.Clear();
    states_.Clear();
    owned_.clear();
    owned_.shrink_to_fit();
    freeSlots_.clear();
    freeSlots_.shrink_to_fit();
    block_ = TBlock{};
}

TDocument::TBlock TDocument::WithoutOwnedLines(const TBlock& block, std::vector<TLineRef>& lines) {
    // The owned lines were copied out of the block: a new block keeps only the
    // others, so that a file of a few huge lines is not held twice.
    std::size_t kept = 0;
    for (const TLineRef ref : lines)
        kept += ref.IsOwned() ? 0 : ref.Length();
    TBlock compact{std::make_unique_for_overwrite<char[]>(kept + 1), kept};
    std::size_t at = 0;
    for (TLineRef& ref : lines) {
        if (ref.IsOwned())
            continue;
        const std::uint64_t length = ref.Length();
        std::memcpy(compact.data.get() + at, block.data.get() + ref.Offset(), length);
        ref = TLineRef::InBlock(at, length);
        at += length;
    }
    return compact;
}

namespace {

/// The bytes in two pieces, cut behind a line feed near the middle, so that
/// two cores can cut them into lines side by side; one piece (and an empty
/// one) where that is not worth a thread. A piece ends behind a line break,
/// so its lines are those that cutting the whole gives there.
std::array<std::string_view, 2> HalvesAtLineFeed(std::string_view bytes) {
    constexpr std::size_t kWorthTwo = std::size_t{1} << 20;
    if (bytes.size() >= kWorthTwo) {
        const std::size_t lf = bytes.find('\n', bytes.size() / 2);
        if (lf != std::string_view::npos)
            return {bytes.substr(0, lf + 1), bytes.substr(lf + 1)};
    }
    return {bytes, std::string_view()};
}

} // namespace

void TDocument::Adopt(TBlock block) {
    const std::string_view bytes(block.data.get(), block.size);
    const std::array<std::string_view, 2> pieces = HalvesAtLineFeed(bytes);
    std::array<TLineExtent, 2> extents;
    RunSideBySide([&] { extents[0] = MeasureLines(pieces[0]); },
                  [&] { extents[1] = MeasureLines(pieces[1]); });
    const std::size_t count = extents[0].Lines + extents[1].Lines;
    const std::size_t longest = std::max(extents[0].Longest, extents[1].Longest);
    if (count > kMaxLineExtent || longest > kMaxLineExtent || bytes.size() > TLineRef::kMaxOffset)
        throw std::runtime_error("too large");
    // A line too long to point into the block gets a copy of its own.
    std::vector<std::string> owned;
    std::uint64_t ownedInFirstPiece = 0;
    if (longest > TLineRef::kMaxLength) {
        SplitLines(bytes, [&](std::string_view line) {
            if (line.size() <= TLineRef::kMaxLength)
                return;
            owned.emplace_back(line);
            if (static_cast<std::size_t>(line.data() - bytes.data()) < pieces[0].size())
                ++ownedInFirstPiece;
        });
    }

    // Everything that can fail comes first, while the old document is still
    // whole. The per-line arrays are allocated but not yet written, so no
    // pages back them yet; the old document goes before they are filled, and
    // the two sets of arrays never hold memory at the same time.
    std::vector<TLineRef> lines;
    lines.reserve(count);
    AdviseHugePages(lines.data(), count * sizeof(TLineRef));
    std::vector<std::uint32_t> states;
    states.reserve(count);
    AdviseHugePages(states.data(), count * sizeof(std::uint32_t));
    std::array<TBreaksSeen, 2> seen;
    const auto fillLines = [&] {
        lines.resize(count);
        const char* const base = bytes.data();
        // Each piece writes its own lines; owned copies are numbered in line order.
        const auto refer = [&](std::size_t piece, std::size_t index, std::uint64_t ownedLine) {
            seen[piece] = CutLines(pieces[piece], [&](std::string_view line) {
                lines[index++] =
                    line.size() > TLineRef::kMaxLength
                        ? TLineRef::Owned(ownedLine++)
                        : TLineRef::InBlock(static_cast<std::uint64_t>(line.data() - base),
                                            line.size());
            });
        };
        RunSideBySide([&] { refer(0, 0, 0); },
                      [&] { refer(1, extents[0].Lines, ownedInFirstPiece); });
    };
    if (owned.empty()) {
        Clear();
        fillLines();
    } else {
        // The block is made anew without the copied lines; that takes memory,
        // so it is done while the old document is still whole.
        fillLines();
        block = WithoutOwnedLines(block, lines);
        Clear();
    }
    states.assign(count, 0);
    block_ = std::move(block);
    owned_ = std::move(owned);
    lines_.Assign(std::move(lines));
    states_.Assign(std::move(states));
    lineBreakStyle_ = StyleOf(seen[0] | seen[1]);
}

void TDocument::LoadFromFile(const std::string& path) {
    TBlock block = ReadWholeFile(path);
    try {
        Adopt(std::move(block));
    } catch (const std::exception&) {
        throw CannotOpen(path);
    }
}

namespace {

/// Hands the saved bytes of `document` to `put` in pieces of about a
/// megabyte: few large writes instead of two per line.
template <class Put> void PutSavedBytes(const TDocument& document, Put put) {
    constexpr std::size_t kChunk = 1 << 20;
    const std::string_view lineBreak = LineBreakText(document.LineBreakStyle());
    std::string buffer;
    const std::int32_t count = document.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        buffer += document.Line(i);
        buffer += lineBreak;
        if (buffer.size() >= kChunk) {
            put(std::string_view(buffer));
            buffer.clear();
        }
    }
    put(std::string_view(buffer));
}

} // namespace

void TDocument::WriteTo(std::ostream& out) const {
    PutSavedBytes(*this, [&](std::string_view bytes) {
        if (out)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    out.flush();
    if (!out)
        throw std::runtime_error("write error");
}

void TDocument::SaveToFile(const std::string& path) const {
    ReplaceFileWith(path, [this](TFileSink& file) {
        PutSavedBytes(*this, [&](std::string_view bytes) {
            if (!file.Write(bytes))
                throw std::runtime_error("write error");
        });
        return true;
    });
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
    return TLineRef::Owned(slot);
}

void TDocument::ReleaseSlot(TLineRef ref) {
    if (!ref.IsOwned())
        return;
    owned_[ref.Slot()].clear();
    owned_[ref.Slot()].shrink_to_fit();
    freeSlots_.push_back(ref.Slot());
}

void TDocument::SetLine(std::int32_t index, std::string_view text) {
    ++version_;
    TLineRef& ref = lines_[Index(index)];
    if (ref.IsOwned())
        owned_[ref.Slot()].assign(text);
    else
        ref = OwnedRef(text);
}

void TDocument::ReplaceInLine(std::int32_t index, std::size_t from, std::size_t to,
                              std::string_view text) {
    ++version_;
    TLineRef& ref = lines_[Index(index)];
    if (!ref.IsOwned()) {
        const std::string_view old = Line(index);
        std::string edited;
        edited.reserve(old.size() - (to - from) + text.size());
        edited.append(old.substr(0, from)).append(text).append(old.substr(to));
        ref = OwnedRef(edited);
        return;
    }
    std::string& owned = owned_[ref.Slot()];
    const std::size_t size = owned.size() - (to - from) + text.size();
    // Room grows by doubling, but by no more than a megabyte: typing into a
    // line of many megabytes must not make room for as much again.
    if (size > owned.capacity())
        owned.reserve(size + std::min(size, std::size_t{1} << 20));
    owned.replace(from, to - from, text);
}

void TDocument::InsertLines(std::int32_t index, const std::vector<std::string_view>& texts) {
    ++version_;
    const std::size_t at = Index(index);
    lines_.Insert(at, texts.size(), TLineRef{});
    states_.Insert(at, texts.size(), 0);
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines_[at + i] = OwnedRef(texts[i]);
}

void TDocument::DeleteLines(std::int32_t index, std::int32_t count) {
    ++version_;
    const std::size_t at = Index(index);
    for (std::size_t i = 0; i < Index(count); ++i)
        ReleaseSlot(lines_[at + i]);
    lines_.Erase(at, Index(count));
    states_.Erase(at, Index(count));
}

std::size_t TDocument::MemoryUse() const {
    std::size_t bytes = block_.size + (lines_.Size() * sizeof(TLineRef)) +
                        (states_.Size() * sizeof(std::uint32_t)) +
                        owned_.capacity() * sizeof(std::string);
    for (const std::string& text : owned_)
        bytes += text.capacity() > 15 ? text.capacity() : 0;
    return bytes;
}

} // namespace quorvel
