#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

/// Checks, line by line, what the editor relies on from a scan: the tokens of a
/// line follow one another without gap or overlap, hold the line's own
/// characters and end exactly at its end; only an empty line has an empty
/// token, and exactly one. The first fault is kept.
///
/// Tokens that lie one after another in one copy of the line, as a highlighter
/// that keeps its own copy hands them out, are compared with the line once,
/// at the line's end or where that run breaks, instead of one by one.
class TTokenCoverage {
public:
    void BeginLine(std::int32_t index, std::string_view line) {
        index_ = index;
        line_ = line;
        next_ = 0;
        tokens_ = 0;
        copy_ = nullptr;
    }

    void Token(std::int32_t start, std::string_view text) {
        ++tokens_;
        if (start != next_)
            Fail("a token starts at " + std::to_string(start) + " where " + std::to_string(next_) +
                 " was due");
        else if (text.size() > line_.size() - static_cast<std::size_t>(start))
            Fail("a token runs past the line end");
        else if (!InCopy(start, text) &&
                 text != line_.substr(static_cast<std::size_t>(start), text.size()))
            Fail("a token's text differs from the line at " + std::to_string(start));
        else if (text.empty() && !line_.empty())
            Fail("an empty token at " + std::to_string(start));
        next_ = start + static_cast<std::int64_t>(text.size());
    }

    void EndLine() {
        CheckCopy();
        if (next_ != static_cast<std::int64_t>(line_.size()))
            Fail("the tokens end at " + std::to_string(next_) + " of " +
                 std::to_string(line_.size()));
        else if (line_.empty() && tokens_ != 1)
            Fail(std::to_string(tokens_) + " tokens on an empty line");
    }

    bool Ok() const { return failure_.empty(); }
    /// The first fault, with its line, or empty.
    const std::string& Failure() const { return failure_; }

private:
    /// Whether the token continues the run of tokens in one copy of the line;
    /// a token that does not ends the run, which is checked then.
    bool InCopy(std::int32_t start, std::string_view text) {
        if (start == 0)
            copy_ = text.data();
        if (copy_ != nullptr && text.data() == copy_ + start) {
            copyLength_ = static_cast<std::size_t>(start) + text.size();
            return true;
        }
        CheckCopy();
        return false;
    }

    /// Compares the run's copy, as far as its tokens reach, with the line.
    void CheckCopy() {
        if (copy_ == nullptr)
            return;
        const std::string_view copy(copy_, copyLength_);
        copy_ = nullptr;
        if (copy == line_.substr(0, copy.size()))
            return;
        const auto differs = std::mismatch(copy.begin(), copy.end(), line_.begin()).first;
        Fail("a token's text differs from the line at " + std::to_string(differs - copy.begin()));
    }

    void Fail(const std::string& what) {
        if (failure_.empty())
            failure_ = "line " + std::to_string(index_) + ": " + what;
    }

    std::int32_t index_ = 0;
    std::string_view line_;
    std::int64_t next_ = 0;
    std::int64_t tokens_ = 0;
    // The line's copy the current run of tokens lies in, and how far they reach.
    const char* copy_ = nullptr;
    std::size_t copyLength_ = 0;
    std::string failure_;
};

} // namespace quorvel
