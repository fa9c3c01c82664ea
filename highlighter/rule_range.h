#pragma once

#include "byte_class_masks.h"
#include "editor/core/char_set.h"
#include "editor/core/token_attributes.h"
#include "rule_symbol.h"
#include "symbol_lookup.h"
#include "word_table.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// What decides the symbol of a word that the scanner cuts at the next
/// delimiter without the entry: nothing (plain), its digits, or its text.
enum class TWordKind : std::uint8_t { wkPlain, wkNumber, wkKeyword };

/// A keyword group: words that share one style record, which the group's range
/// owns.
class TKeywordGroup {
public:
    /// `words` holds the words one per line.
    TKeywordGroup(std::string_view words, TTokenAttributes* attri);

    std::string Name;
    TTokenAttributes* Attri;
    std::vector<std::string> W;
};

/// A context of the text (plain code, a comment, a literal) with its own
/// delimiters, keywords, styles, flags and sub-ranges, opened inside its parent
/// by one text and closed by another. `Prepare` compiles the rules into a
/// 256-entry lookup table that the scanner consults at every token start.
class TRuleRange {
public:
    /// Printable ASCII punctuation except the underscore.
    static constexpr TCharSet DefaultDelimiters() {
        return TCharSet::Range(33, 47) | TCharSet::Range(58, 64) | TCharSet::Range(91, 94) |
               TCharSet::Of("`") | TCharSet::Range(123, 126);
    }

    /// NUL, LF, CR and the blank: preparation adds them to every range's
    /// delimiters, where they then stay.
    static constexpr TCharSet AddedDelimiters() {
        return TCharSet::Of(std::string_view("\0\n\r ", 4));
    }

    TRuleRange(std::string_view openText, std::string_view closeText);
    TRuleRange(const TRuleRange&) = delete;
    TRuleRange& operator=(const TRuleRange&) = delete;
    ~TRuleRange();

    // ---- Rule fields ----
    std::string Name;
    bool CloseOnTerm = false;
    bool CloseOnEol = false;
    /// The characters that end words and numbers. Preparation adds NUL, LF, CR
    /// and the blank, which then stay.
    TCharSet DelimiterChars = DefaultDelimiters();

    TRuleSymbol& OpenSymbol() const { return *openSymbol_; }
    TRuleSymbol& CloseSymbol() const { return *closeSymbol_; }
    bool AnyTerm() const { return openSymbol_->EndRule == erAnyTerm; }
    void SetAnyTerm(bool anyTerm) { openSymbol_->EndRule = anyTerm ? erAnyTerm : erNeedTerm; }

    bool CaseSensitive() const { return caseSensitive_; }
    /// True installs the identity as case map, false ASCII upper-casing.
    void SetCaseSensitive(bool caseSensitive);

    /// Style of plain text, delimiters and the range's own opening and closing
    /// texts; style of numbers. Owned by the range.
    TTokenAttributes& Def() const { return *def_; }
    TTokenAttributes& Num() const { return *num_; }

    const std::vector<std::unique_ptr<TKeywordGroup>>& KW() const { return kw_; }
    const std::vector<std::unique_ptr<TRuleRange>>& Range() const { return range_; }
    const std::vector<std::unique_ptr<TTokenAttributes>>& Styles() const { return styles_; }

    void AddRange(std::unique_ptr<TRuleRange> range);
    void AddGroup(std::unique_ptr<TKeywordGroup> group);
    /// Creates a style record owned by this range.
    TTokenAttributes* NewAttributes(std::string name);

    // ---- Case maps ----
    unsigned char CharMap(unsigned char c) const { return upperCaseMap_ ? AsciiUpper(c) : c; }
    std::string TextMap(std::string_view text) const;
    /// Maps `size` bytes of a line that started in this range: writes them
    /// through `CharMap`, and a NUL behind them, to `out`, and returns the
    /// classes (see `TokenClasses`) by `classes` of the first 64 bytes of
    /// `out`. Reads no byte of `text` behind the `size`; `out` has 64 bytes of
    /// room behind the NUL.
    TByteClassMasks::TMasks MapText(const unsigned char* text, std::size_t size, unsigned char* out,
                                    const TByteClassMasks& classes) const {
        return classes.MapAndClassify(text, size, upperCaseMap_, out);
    }

    // ---- Symbols ----
    /// Appends `symbol`, destroying an earlier one of the same text.
    void AddSymbol(std::unique_ptr<TRuleSymbol> symbol);
    /// The first symbol whose text is `text` exactly, or none.
    TRuleSymbol* FindSymbol(std::string_view text) const;

    // ---- Preparation ----
    /// Compiles this range and all its sub-ranges; always started at the root,
    /// which is its own parent.
    void Prepare(TRuleRange* parent);
    /// Releases what `Prepare` built, for this range and its sub-ranges.
    void Unprepare();
    /// Unprepares, then drops sub-ranges, symbols, keyword groups and styles;
    /// the range's own settings stay.
    void Clear();

    bool Prepared() const { return prepared_; }
    TRuleRange* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TRuleSymbol>>& Symbols() const { return symbols_; }
    /// The symbol whose match closes this range; none for the root.
    TRuleSymbol* CloseEntry() const { return closeEntry_; }
    TRuleSymbol* DefaultSymbol() const { return defaultSymbol_.get(); }
    const TNumberSymbols* NumberEntry() const { return numberEntry_.get(); }
    const TDefaultSymbols* PlainEntry() const { return plainEntry_.get(); }
    const TDefaultTermSymbols* DelimiterEntry() const { return delimiterEntry_.get(); }
    /// The lookup entry of a mapped character; valid while prepared.
    const TAbstractSymbol* SymbolTable(unsigned char c) const { return symbolTable_[c]; }
    /// The kind of `SymbolTable(c)`.
    TEntryKind EntryKind(unsigned char c) const { return entryKinds_[c]; }
    /// Per 64 bytes of a mapped line: which are delimiters (`First`), and at
    /// which a token needs its lookup entry (`Second`) instead of being one
    /// delimiter character or a word up to the next delimiter.
    const TByteClassMasks& TokenClasses() const { return tokenClasses_; }
    /// The style of a delimiter or word of `length` mapped bytes at `text`
    /// that is cut without the entry: by the kind of its first character a
    /// keyword's, a number's, or the plain default.
    TTokenAttributes* WordStyle(const unsigned char* text, std::int32_t length) const {
        switch (wordKinds_[text[0]]) {
        case TWordKind::wkPlain:
            return def_.get();
        case TWordKind::wkKeyword: {
            const TRuleSymbol* const keyword = words_.Find(text, length);
            return keyword != nullptr ? keyword->Attributes : def_.get();
        }
        case TWordKind::wkNumber:
            break;
        }
        for (std::int32_t i = 1; i < length; ++i)
            if (text[i] < '0' || text[i] > '9')
                return def_.get();
        return num_.get();
    }
    /// Index of the first delimiter at or after `from` in a mapped line; NUL
    /// is a delimiter of every prepared range.
    std::int32_t NextDelimiter(const unsigned char* line, std::int32_t from) const {
        while (!DelimiterChars.Contains(line[from]))
            ++from;
        return from;
    }

private:
    class TSymbolIndex;

    /// Gives each distinct word of the keyword groups a symbol, as `AddSymbol`
    /// of each word in turn would, and appends them sorted by text; returns
    /// where they begin in `Symbols`.
    std::size_t AddKeywordSymbols();
    void SortSymbols();
    /// Enters a symbol's text in the tree of its first mapped character.
    void EnterSymbol(TRuleSymbol& symbol, std::array<TSymbols*, 256>& trees);
    /// The symbol of `text`, appended with `fallbackStyle` and `endRule` if
    /// missing; `index` is kept up to date.
    TRuleSymbol* FindOrAddSymbol(TSymbolIndex& index, const std::string& text,
                                 TTokenAttributes* fallbackStyle, std::uint8_t endRule);

    std::unique_ptr<TRuleSymbol> openSymbol_;
    std::unique_ptr<TRuleSymbol> closeSymbol_;
    std::unique_ptr<TTokenAttributes> def_;
    std::unique_ptr<TTokenAttributes> num_;
    bool caseSensitive_ = false;
    bool upperCaseMap_ = false;
    std::vector<std::unique_ptr<TKeywordGroup>> kw_;
    std::vector<std::unique_ptr<TRuleRange>> range_;
    std::vector<std::unique_ptr<TTokenAttributes>> styles_;

    bool prepared_ = false;
    TRuleRange* parent_ = nullptr;
    std::vector<std::unique_ptr<TRuleSymbol>> symbols_;
    TRuleSymbol* closeEntry_ = nullptr;
    std::unique_ptr<TRuleSymbol> defaultSymbol_;
    std::unique_ptr<TNumberSymbols> numberEntry_;
    std::unique_ptr<TDefaultSymbols> plainEntry_;
    std::unique_ptr<TDefaultTermSymbols> delimiterEntry_;
    std::vector<std::unique_ptr<TSymbols>> trees_;
    std::array<const TAbstractSymbol*, 256> symbolTable_{};
    std::array<TEntryKind, 256> entryKinds_{};
    TByteClassMasks tokenClasses_;
    std::array<TWordKind, 256> wordKinds_{};
    TWordTable words_;
};

} // namespace quorvel
