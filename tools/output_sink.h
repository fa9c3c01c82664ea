#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel {

/// Collects output and hands it to a C stream in large pieces: token listings
/// of big files run to hundreds of megabytes, and per-token stream calls would
/// cost more than the scan. A failed write is remembered, not thrown.
class TOutputSink {
public:
    explicit TOutputSink(std::FILE* stream) : stream_(stream) { buffer_.reserve(kChunk + 256); }
    TOutputSink(const TOutputSink&) = delete;
    TOutputSink& operator=(const TOutputSink&) = delete;
    ~TOutputSink() { Flush(); }

    TOutputSink& operator<<(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kChunk)
            Flush();
        return *this;
    }
    TOutputSink& operator<<(char c) {
        buffer_.push_back(c);
        return *this;
    }
    TOutputSink& operator<<(std::int64_t number) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
    }
    TOutputSink& operator<<(std::int32_t number) { return *this << std::int64_t{number}; }

    /// Writes what is collected; false once any write has failed.
    bool Flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
        if (std::fflush(stream_) != 0)
            failed_ = true;
        return !failed_;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    std::FILE* stream_;
    std::string buffer_;
    bool failed_ = false;
};

} // namespace quorvel
