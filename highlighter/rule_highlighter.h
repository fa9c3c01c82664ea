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

    // ---- TCustomHighlighter ----
    /// Every role is the `Def` record of the state's range.
    TTokenAttributes* DefaultStyleIn(TRangeState state, TStyleRole role) const override;
    TTokenAttributes* DefaultStyle(std::int32_t index) const override;
    /// The codes 32 to 255 that are no delimiters of the state's range.
    TCharSet WordCharsIn(TRangeState state) const override;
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
        return {text_ + token_->Begin, static_cast<std::size_t>(token_->End - token_->Begin)};
    }
    /// The style of the current token; none only before the first line or for a
    /// keyword group made without a style record.
    TTokenAttributes* TokenStyle() const override { return token_->Style; }
    std::int32_t TokenKind() const override { return 1; }
    std::int32_t TokenStart() const override { return token_->Begin; }
    /// True when `text`, under the current range's case map, is a word of one
    /// of that range's keyword groups: found in the range's lookup tree of its
    /// first character, as a scan finds it. Prepares the rules first where a
    /// scan has not.
    bool TestKeyword(std::string_view text) override;

    /// True when no line can end outside the root: every sub-range closes at
    /// the end of its line and has no sub-ranges of its own, whose closing
    /// there would leave the line in their parent.
    bool LinesEndInResetState() const override;

    void NextToken() override {
        if (token_ != batchLast_) {
            ++token_;
            currentRange_ = token_->RangeAfter;
            return;
        }
        NextLineStep();
    }
    /// `line` holds no NUL: the editor breaks lines there.
    void StartLine(std::string_view line, std::int32_t lineIndex) override;
    /// Maps and scans only from `point` on, as far as the caller takes
    /// tokens; the case map stays that of `lineStart`.
    void StartLineAt(std::string_view line, std::int32_t lineIndex, TRangeState lineStart,
                     TScanPoint point) override;

    std::int32_t LineIndex() const { return lineIndex_; }

    /// Scans the one token at the cursor of a prepared, mapped line through
    /// its lookup entry, the closing rules included: moves the cursor's run
    /// position to the token's end and its range to the range after it, and
    /// returns the token's symbol. The line scan cuts most tokens from the
    /// delimiters of 64 bytes at a time and leaves the others to this.
    static TRuleSymbol* ScanOneToken(TScanCursor& cursor);

private:
    friend class TAbstractSymbol;

    /// One scanned token and the range in force after it.
    struct TScannedToken {
        std::int32_t Begin;
        std::int32_t End;
        TTokenAttributes* Style; ///< the `Attributes` of the token's symbol
        const TRuleRange* RangeAfter;
    };
    /// Tokens are scanned ahead in batches of up to this many, in one tight
    /// loop, and handed out one per `NextToken`. The editor sets the state only
    /// before `StartLine`, so its calls see exactly the tokens and range
    /// changes of scanning one token per call; memory stays bounded however
    /// long the line.
    static constexpr std::size_t kTokenBatch = 128;

    /// Bytes mapped ahead of the scan at a time: a long line is mapped only
    /// as far as its tokens are taken, and costs no copy of its own.
    static constexpr std::int32_t kMapAhead = 64 * 1024;

    /// Begins the line `line` at byte `from` in `range`; `mapRange` is the
    /// range whose case map holds for the line.
    void BeginLine(std::string_view line, std::int32_t lineIndex, const TRuleRange& mapRange,
                   std::int32_t from, const TRuleRange& range);
    /// Scans the next batch of the line and shows its first token.
    void ScanBatch();
    /// Cuts tokens into the batch from `cursor` on until it is nearly full or
    /// the mapped bytes end; returns how many.
    std::size_t ScanTokens(TScanCursor& cursor);
    /// Moves the mapped stretch to begin at the cursor and to reach at least
    /// `ahead` bytes behind it, or to the line's end.
    void MapFromCursor(std::int32_t ahead);
    /// After the batch's last token: the next batch, or the end-of-line step.
    void NextLineStep();

    std::unique_ptr<TRuleRange> rootRange_;
    const TRuleRange* currentRange_;
    TInfo info_;

    // The line being scanned: the caller's text, which the tokens refer into.
    const char* text_ = nullptr;
    std::int32_t textSize_ = 0;
    std::int32_t lineIndex_ = 0;
    bool lineDone_ = false;
    // The mapped stretch of the line, bytes `mapBase_` to before `mapEnd_`
    // through the case map of `mapRange_`, then a NUL and 64 bytes of room.
    // The buffer keeps its capacity from line to line, so that scanning
    // allocates only for a stretch longer than any before.
    std::string mapped_;
    std::int32_t mapBase_ = 0;
    std::int32_t mapEnd_ = 0;
    const TRuleRange* mapRange_ = nullptr;

    // The scan ahead of the current token; its run counts from `mapBase_`,
    // the tokens' positions from the line's start.
    TScanCursor cursor_{};
    bool lineScanned_ = false; ///< the batch holds the line's last token
    // Delimiters and entry starts of the 64 mapped bytes from `windowBase_`
    // (counted as the cursor's run),
    // by the classes of `windowRange_` (none: no window).
    const TRuleRange* windowRange_ = nullptr;
    std::int32_t windowBase_ = 0;
    std::uint64_t windowDelimiters_ = 0;
    std::uint64_t windowEntryStarts_ = 0;
    std::array<TScannedToken, kTokenBatch> batch_{};
    // The current token, a stretch of the line from its `Begin` up to its
    // `End`, and the batch's last one.
    TScannedToken* token_ = batch_.data();
    const TScannedToken* batchLast_ = batch_.data();
};

} // namespace quorvel
