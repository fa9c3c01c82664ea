/*
 * Stands in for a language highlighter in painting tests. StartLine copies the line and scans its
 * first token. Each NextToken then moves begin_ up to run_ and advances run_ over one blank or one
 * blank-free word, until AtLineEnd. The range state is the object itself and never changes, so
 * every line scans the same whatever came before it.
 */
#pragma once

#include "editor/core/custom_highlighter.h"

#include <string>
#include <string_view>

namespace quorvel::testing {

/// A highlighter with one coloured keyword, for painting tests: blanks are
/// one-character tokens, words run to the next blank; the word "ldi" is a
/// keyword in red on yellow, everything else plain. The plain record's
/// background (the fill colour) can be set.
class TKeywordStubHighlighter final : public TCustomHighlighter {
public:
    TKeywordStubHighlighter() {
        keyword_.SetForeground(0x0000FF); // red
        keyword_.SetBackground(0x00FFFF); // yellow
    }

    TTokenAttributes& Plain() { return plain_; }

    TTokenAttributes* DefaultStyleIn(TRangeState, TStyleRole role) const override {
        return DefaultStyle(static_cast<std::int32_t>(role));
    }
    TTokenAttributes* DefaultStyle(std::int32_t index) const override {
        // Indices 0 to 4 all share the plain record, so any default role paints with the
        // background set through Plain(); other indices give no style.
        return index >= 0 && index <= 4 ? &plain_ : nullptr;
    }
    TCharSet WordCharsIn(TRangeState) const override { return WordChars(); }
    // Every byte from 33 to 255 is a word character, which leaves out control characters and the
    // blank.
    TCharSet WordChars() const override { return TCharSet::Range(33, 255); }
    std::string SampleText() const override { return {}; }
    void SetSampleText(std::string_view) override {}
    std::string LanguageName() const override { return "Stub"; }
    bool AtLineEnd() const override { return done_; }
    TRangeState GetRangeState() const override { return this; }
    void SetRangeState(TRangeState) override {}
    void ResetRangeState() override {}
    std::string_view TokenText() const override {
        return std::string_view(line_).substr(begin_, run_ - begin_);
    }
    TTokenAttributes* TokenStyle() const override {
        return TokenText() == "ldi" ? &keyword_ : &plain_;
    }
    std::int32_t TokenKind() const override { return 1; }
    std::int32_t TokenStart() const override { return static_cast<std::int32_t>(begin_); }
    bool TestKeyword(std::string_view text) override { return text == "ldi"; }

    // first_ lets an empty line yield one empty token at 0 before AtLineEnd turns true. For "ldi
    // r16" the tokens are "ldi" at 0, " " at 3 and "r16" at 4, and the next call sets done_.
    void NextToken() override {
        if (!first_ && run_ >= line_.size()) {
            done_ = true;
            return;
        }
        first_ = false;
        begin_ = run_;
        if (run_ < line_.size() && line_[run_] == ' ') {
            ++run_;
            return;
        }
        while (run_ < line_.size() && line_[run_] != ' ')
            ++run_;
    }
    void StartLine(std::string_view line, std::int32_t) override {
        line_ = std::string(line);
        begin_ = run_ = 0;
        done_ = false;
        first_ = true;
        NextToken();
    }

private:
    // Mutable because const methods hand out non-const pointers to these records.
    mutable TTokenAttributes plain_{"Def"};
    mutable TTokenAttributes keyword_{"Key"};
    std::string line_;
    std::size_t begin_ = 0;
    std::size_t run_ = 0;
    bool done_ = false;
    bool first_ = true;
};

} // namespace quorvel::testing
