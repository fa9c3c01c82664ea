#pragma once

#include "editor/core/custom_highlighter.h"
#include "info.h"
#include "markup_error.h"
#include "rule_range.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

/// A highlighter driven wholly by a rule tree of ranges, read from and written
/// as rule markup. It scans one line at a time; the only state carried from
/// line to line is the range in force, compared by identity.
class TRuleHighlighter final : public TCustomHighlighter {
public:
    TRuleHighlighter();
    ~TRuleHighlighter() override;

    // ---- Rule model ----
    TRuleRange& RootRange() { return *rootRange_; }
    const TRuleRange& RootRange() const { return *rootRange_; }
    TInfo& Info() { return info_; }
    const TInfo& Info() const { return info_; }
    /// The range in force: the scanner's state.
    const TRuleRange& CurrentRange() const { return *currentRange_; }

    /// Empties the rule tree (the root's own settings stay). The current range
    /// becomes the root, since every other range is destroyed.
    void ClearRules();
    /// Compiles the whole tree, starting at the root.
    void PrepareRules();

    // ---- Rule markup ----
    /// Replaces the rules by the markup read from `stream`; throws
    /// `ERuleMarkupError` at the first fault, leaving what was read before it.
    void LoadRuleMarkup(std::istream& stream);
    /// Writes the rules and `Info` as markup; throws `ERuleMarkupError` (and
    /// writes nothing) when a value could not be read back.
    void SaveRuleMarkup(std::ostream& stream) const;

    /// The stored value `Syntax`: the writer's text.
    std::string Syntax() const;
    /// Restores the stored value `Syntax` through the reader.
    void SetSyntax(std::string_view markup);
    /// Whether `Syntax` is stored: always for a description with an ancestor,
    /// else only when the root range has a sub-range.
    bool SyntaxHasData(bool hasAncestor) const;

    // ---- TCustomHighlighter ----
    TTokenAttributes* DefaultStyle(std::int32_t index) const override;
    TCharSet WordChars() const override;
    std::string SampleText() const override;
    void SetSampleText(std::string_view text) override;
    std::string LanguageName() const override { return "RuleLanguage"; }

    bool AtLineEnd() const override { return lineDone_; }
    TRangeState GetRangeState() const override { return currentRange_; }
    void SetRangeState(TRangeState state) override {
        currentRange_ = static_cast<const TRuleRange*>(state);
    }
    void ResetRangeState() override { currentRange_ = rootRange_.get(); }

    std::string_view TokenText() const override {
        return std::string_view(lineText_).substr(static_cast<std::size_t>(tokenBegin_),
                                                  static_cast<std::size_t>(run_ - tokenBegin_));
    }
    /// The style of the current token; none only before the first line or for a
    /// keyword group made without a style record.
    TTokenAttributes* TokenStyle() const override {
        return tokenSymbol_ != nullptr ? tokenSymbol_->Attributes : nullptr;
    }
    std::int32_t TokenKind() const override { return 1; }
    std::int32_t TokenStart() const override { return tokenBegin_; }
    /// True when `text`, under the current range's case map, is a word of one
    /// of that range's keyword groups.
    bool TestKeyword(std::string_view text) const override;

    void NextToken() override;
    /// `line` holds no NUL: the editor breaks lines there.
    void StartLine(std::string_view line, std::int32_t lineIndex) override;

    std::int32_t LineIndex() const { return lineIndex_; }

private:
    friend class TAbstractSymbol;

    /// One scanned token and the range in force after it.
    struct TScannedToken {
        std::int32_t Begin;
        std::int32_t End;
        TRuleSymbol* Symbol;
        const TRuleRange* RangeAfter;
    };
    /// Tokens are scanned ahead in batches of this many, in one tight loop,
    /// and handed out one per `NextToken`. The editor sets the state only
    /// before `StartLine`, so its calls see exactly the tokens and range
    /// changes of scanning one token per call; memory stays bounded however
    /// long the line.
    static constexpr std::size_t kTokenBatch = 64;

    void ScanBatch();
    void ShowToken(const TScannedToken& token) {
        tokenBegin_ = token.Begin;
        run_ = token.End;
        tokenSymbol_ = token.Symbol;
        currentRange_ = token.RangeAfter;
    }

    std::unique_ptr<TRuleRange> rootRange_;
    const TRuleRange* currentRange_;
    TInfo info_;

    // The line being scanned. Both buffers keep their capacity from line to
    // line, so that scanning allocates only for a line longer than any before.
    std::string lineText_;
    std::string mappedLine_;
    std::int32_t lineIndex_ = 0;
    // The current token: the stretch from `tokenBegin_` up to `run_`.
    std::int32_t run_ = 0;
    std::int32_t tokenBegin_ = 0;
    TRuleSymbol* tokenSymbol_ = nullptr;
    bool lineDone_ = false;

    // The scan ahead of the current token.
    TScanCursor cursor_{};
    bool lineScanned_ = false; ///< the batch holds the line's last token
    std::array<TScannedToken, kTokenBatch> batch_{};
    std::size_t batchCount_ = 0;
    std::size_t batchIndex_ = 0;
};

} // namespace quorvel
