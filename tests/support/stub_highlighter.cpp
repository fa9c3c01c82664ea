/*
 * Scans a line into comment, string, symbol, blank and word tokens. state_ is kept across
 * StartLine, so a comment opened with "{" on one line colours the following lines until "}".
 */
#include "tests/support/stub_highlighter.h"

#include <string_view>

namespace quorvel::testing {

// const_cast lets a const method return non-const records. Index 2 and any index out of range give
// no style.
TTokenAttributes* TStubHighlighter::DefaultStyle(std::int32_t index) const {
    auto* self = const_cast<TStubHighlighter*>(this);
    switch (index) {
    case 0:
        return &self->comment;
    case 1:
        return &self->identifier;
    case 3:
        return &self->string;
    case 4:
        return &self->space;
    default:
        return nullptr;
    }
}

std::string_view TStubHighlighter::TokenText() const {
    return std::string_view(line_).substr(begin_, run_ - begin_);
}

// state_ is deliberately not reset here; that is how comment state crosses line ends.
void TStubHighlighter::StartLine(std::string_view line, std::int32_t) {
    ++linesStarted;
    line_ = line;
    run_ = begin_ = 0;
    last_ = done_ = false;
    NextToken();
}

// last_ marks a token that reaches the line end, so AtLineEnd turns true one call later. An empty
// line yields one empty token, styled as a comment inside a comment and as a blank otherwise.
void TStubHighlighter::NextToken() {
    if (last_) {
        done_ = true;
        return;
    }
    begin_ = run_;
    const std::string_view brackets = "()[]<>}";
    const std::size_t end = line_.size();
    // "{a} b" scans as "{a}" comment, " " space, "b" identifier; an unclosed "{" runs to the line
    // end and stays InComment.
    if (state_ == InComment() || (run_ < end && line_[run_] == '{')) {
        state_ = InComment();
        style_ = &comment;
        while (run_ < end && line_[run_] != '}')
            ++run_;
        if (run_ < end) {
            ++run_;
            state_ = Normal();
        }
    } else if (run_ == end) {
        style_ = &space;
    } else if (line_[run_] == '"') {
        style_ = &string;
        ++run_;
        while (run_ < end && line_[run_] != '"')
            ++run_;
        if (run_ < end)
            ++run_;
    } else if (brackets.find(line_[run_]) != std::string_view::npos) {
        style_ = &symbol;
        ++run_;
    } else if (line_[run_] == ' ') {
        style_ = &space;
        ++run_;
    } else {
        style_ = &identifier;
        while (run_ < end && line_[run_] != ' ' && line_[run_] != '"' && line_[run_] != '{' &&
               brackets.find(line_[run_]) == std::string_view::npos)
            ++run_;
    }
    last_ = run_ >= end;
}

} // namespace quorvel::testing
