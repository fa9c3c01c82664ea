#pragma once

#include "editor/core/custom_highlighter.h"

#include <string>

namespace quorvel::testing {

/// A small highlighter whose state crosses lines: "{" opens a comment that
/// runs on until "}", also over line ends; "..." is a string within a line;
/// brackets are one-character symbol tokens; blanks are one-character tokens;
/// anything else runs as a word. It counts the lines it is given.
class TStubHighlighter final : public TCustomHighlighter {
public:
    TTokenAttributes comment{"Comment"};
    TTokenAttributes identifier{"Identifier"};
    TTokenAttributes symbol{"Symbol"};
    TTokenAttributes string{"String"};
    TTokenAttributes space{"Space"};
    int linesStarted = 0;
    /// What `LinesEndInResetState` answers: true only for texts without "{".
    bool linesEndInResetState = false;

    static TRangeState Normal() { return &kNormal; }
    static TRangeState InComment() { return &kComment; }

    TTokenAttributes* DefaultStyleIn(TRangeState, TStyleRole role) const override {
        return DefaultStyle(static_cast<std::int32_t>(role));
    }
    TTokenAttributes* DefaultStyle(std::int32_t index) const override;
    TCharSet WordCharsIn(TRangeState) const override { return WordChars(); }
    TCharSet WordChars() const override { return TCharSet::Range('a', 'z') | TCharSet::Of("_."); }
    std::string SampleText() const override { return {}; }
    void SetSampleText(std::string_view) override {}
    std::string LanguageName() const override { return "Stub"; }

    bool AtLineEnd() const override { return done_; }
    TRangeState GetRangeState() const override { return state_; }
    void SetRangeState(TRangeState state) override { state_ = state; }
    void ResetRangeState() override { state_ = Normal(); }
    bool LinesEndInResetState() const override { return linesEndInResetState; }

    std::string_view TokenText() const override;
    TTokenAttributes* TokenStyle() const override { return style_; }
    std::int32_t TokenKind() const override { return 1; }
    std::int32_t TokenStart() const override { return static_cast<std::int32_t>(begin_); }
    bool TestKeyword(std::string_view) override { return false; }

    void NextToken() override;
    void StartLine(std::string_view line, std::int32_t lineIndex) override;

    /// Tells attached editors that the rules changed.
    void Touch() { NotifyChange(); }

private:
    static constexpr char kNormal = 0;
    static constexpr char kComment = 1;

    std::string line_;
    std::size_t begin_ = 0;
    std::size_t run_ = 0;
    bool last_ = false;
    bool done_ = false;
    TRangeState state_ = Normal();
    TTokenAttributes* style_ = nullptr;
};

} // namespace quorvel::testing
