#include "rule_range.h"

#include "editor/core/line_breaks.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace quorvel {

TKeywordGroup::TKeywordGroup(std::string_view words, TTokenAttributes* attri) : Attri(attri) {
    SplitLines(words, [this](std::string_view word) { W.emplace_back(word); });
}

TRuleRange::TRuleRange(std::string_view openText, std::string_view closeText)
    : openSymbol_(std::make_unique<TRuleSymbol>(std::string(openText), nullptr)),
      closeSymbol_(std::make_unique<TRuleSymbol>(std::string(closeText), nullptr)),
      def_(std::make_unique<TTokenAttributes>("Default packages")),
      num_(std::make_unique<TTokenAttributes>("Number")) {}

TRuleRange::~TRuleRange() {
    Unprepare();
}

void TRuleRange::SetCaseSensitive(bool caseSensitive) {
    caseSensitive_ = caseSensitive;
    upperCaseMap_ = !caseSensitive;
}

void TRuleRange::AddRange(std::unique_ptr<TRuleRange> range) {
    range_.push_back(std::move(range));
}

void TRuleRange::AddGroup(std::unique_ptr<TKeywordGroup> group) {
    kw_.push_back(std::move(group));
}

TTokenAttributes* TRuleRange::NewAttributes(std::string name) {
    styles_.push_back(std::make_unique<TTokenAttributes>(std::move(name)));
    return styles_.back().get();
}

std::string TRuleRange::TextMap(std::string_view text) const {
    std::string mapped(text);
    for (char& c : mapped)
        c = static_cast<char>(CharMap(static_cast<unsigned char>(c)));
    return mapped;
}

void TRuleRange::AddSymbol(std::unique_ptr<TRuleSymbol> symbol) {
    const auto same = std::find_if(symbols_.begin(), symbols_.end(),
                                   [&](const auto& old) { return old->Text == symbol->Text; });
    if (same != symbols_.end()) {
        // A keyword equal to this range's own closing text replaces the closing
        // entry that the parent registered. The keyword then also closes the
        // range, in its own style and end rule: the same rule by which a keyword
        // equal to a sub-range's opening text also opens that sub-range. Either
        // way the closing entry never refers to a destroyed symbol.
        if (same->get() == closeEntry_)
            closeEntry_ = symbol.get();
        symbols_.erase(same);
    }
    symbols_.push_back(std::move(symbol));
}

TRuleSymbol* TRuleRange::FindSymbol(std::string_view text) const {
    for (const std::unique_ptr<TRuleSymbol>& symbol : symbols_)
        if (symbol->Text == text)
            return symbol.get();
    return nullptr;
}

namespace {

bool TextBefore(const std::unique_ptr<TRuleSymbol>& symbol, std::string_view text) {
    return symbol->Text < text;
}

} // namespace

/// Finds the symbols of a range by text while preparation appends to them:
/// the keywords by a binary search of their sorted run, the few others
/// through a hash. A search of the whole list per sub-range would make
/// preparation quadratic.
class TRuleRange::TSymbolIndex {
public:
    /// `symbols` holds other symbols up to `sortedFrom` and sorted ones of
    /// distinct texts behind it.
    TSymbolIndex(const std::vector<std::unique_ptr<TRuleSymbol>>& symbols, std::size_t sortedFrom)
        : symbols_(symbols), sortedFrom_(sortedFrom), sortedTo_(symbols.size()) {
        // The first symbol of a text is the one found.
        for (std::size_t i = 0; i < sortedFrom; ++i)
            others_.emplace(symbols[i]->Text, symbols[i].get());
    }

    TRuleSymbol* Find(std::string_view text) const {
        // Positions, not iterators: the list may have grown since.
        const auto begin = symbols_.begin() + static_cast<std::ptrdiff_t>(sortedFrom_);
        const auto end = symbols_.begin() + static_cast<std::ptrdiff_t>(sortedTo_);
        const auto found = std::lower_bound(begin, end, text, TextBefore);
        if (found != end && (*found)->Text == text)
            return found->get();
        const auto other = others_.find(text);
        return other != others_.end() ? other->second : nullptr;
    }
    /// Notes a symbol appended behind the sorted run.
    void Add(TRuleSymbol& symbol) { others_.emplace(symbol.Text, &symbol); }

private:
    const std::vector<std::unique_ptr<TRuleSymbol>>& symbols_;
    std::size_t sortedFrom_;
    std::size_t sortedTo_;
    std::unordered_map<std::string_view, TRuleSymbol*> others_;
};

TRuleSymbol* TRuleRange::FindOrAddSymbol(TSymbolIndex& index, const std::string& text,
                                         TTokenAttributes* fallbackStyle, std::uint8_t endRule) {
    TRuleSymbol* symbol = index.Find(text);
    if (symbol == nullptr) {
        symbols_.push_back(std::make_unique<TRuleSymbol>(text, nullptr));
        symbol = symbols_.back().get();
        symbol->EndRule = endRule;
        index.Add(*symbol);
    }
    // A symbol found here (a keyword, an earlier opening text, the closing
    // entry) keeps its own style and end rule.
    if (symbol->Attributes == nullptr)
        symbol->Attributes = fallbackStyle;
    return symbol;
}

std::size_t TRuleRange::AddKeywordSymbols() {
    // One symbol per distinct word, with the style of its last occurrence:
    // sorted stably, the last of each run of equal words is that occurrence.
    // Adding the words one by one gives the same symbols; sorted once they are
    // in the same order too.
    struct TWord {
        std::string_view Text;
        TTokenAttributes* Style;
    };
    std::vector<TWord> words;
    for (const std::unique_ptr<TKeywordGroup>& group : kw_)
        for (const std::string& word : group->W)
            words.push_back({word, group->Attri});
    std::stable_sort(words.begin(), words.end(),
                     [](const TWord& a, const TWord& b) { return a.Text < b.Text; });
    std::vector<std::unique_ptr<TRuleSymbol>> keywords;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i + 1 == words.size() || words[i + 1].Text != words[i].Text) {
            keywords.push_back(
                std::make_unique<TRuleSymbol>(std::string(words[i].Text), words[i].Style));
            keywords.back()->Keyword = true;
        }
    }

    // Symbols already there with a keyword's text make way for it. A keyword
    // equal to this range's own closing text so replaces the closing entry that
    // the parent registered; the keyword then also closes the range, in its own
    // style and end rule, as a keyword equal to a sub-range's opening text also
    // opens that sub-range.
    std::erase_if(symbols_, [&](const std::unique_ptr<TRuleSymbol>& old) {
        const auto keyword =
            std::lower_bound(keywords.begin(), keywords.end(), old->Text, TextBefore);
        if (keyword == keywords.end() || (*keyword)->Text != old->Text)
            return false;
        if (old.get() == closeEntry_)
            closeEntry_ = keyword->get();
        return true;
    });
    const std::size_t sortedFrom = symbols_.size();
    symbols_.insert(symbols_.end(), std::make_move_iterator(keywords.begin()),
                    std::make_move_iterator(keywords.end()));
    return sortedFrom;
}

void TRuleRange::Prepare(TRuleRange* parent) {
    if (prepared_)
        Unprepare();
    parent_ = parent;

    defaultSymbol_ = std::make_unique<TRuleSymbol>(std::string(), def_.get());
    delimiterEntry_ =
        std::make_unique<TDefaultTermSymbols>(std::make_unique<TRuleSymbol>("", def_.get()));
    plainEntry_ = std::make_unique<TDefaultSymbols>(std::make_unique<TRuleSymbol>("", def_.get()));
    numberEntry_ = std::make_unique<TNumberSymbols>(std::make_unique<TRuleSymbol>("", num_.get()));

    // NUL ends every mapped line, so every word and number ends.
    DelimiterChars = DelimiterChars | AddedDelimiters();

    // The last occurrence of a word decides its style.
    TSymbolIndex index(symbols_, AddKeywordSymbols());
    for (const std::unique_ptr<TRuleRange>& sub : range_) {
        TRuleSymbol* open =
            FindOrAddSymbol(index, sub->OpenSymbol().Text, &sub->Def(), sub->OpenSymbol().EndRule);
        // A later sub-range with the same opening text takes the symbol over.
        open->TargetRange = sub.get();
        // The sub-range is unprepared here (Unprepare covers the whole subtree),
        // so its symbol list is empty and holds only this entry when its own
        // preparation begins.
        TSymbolIndex subIndex(sub->symbols_, sub->symbols_.size());
        sub->closeEntry_ = sub->FindOrAddSymbol(subIndex, sub->CloseSymbol().Text, &sub->Def(),
                                                sub->CloseSymbol().EndRule);
        sub->Prepare(this);
    }

    SortSymbols();
    std::array<TSymbols*, 256> trees{};
    for (const std::unique_ptr<TRuleSymbol>& symbol : symbols_)
        if (!symbol->Text.empty())
            EnterSymbol(*symbol, trees);
    for (unsigned code = 0; code < 256; ++code) {
        if (trees[code] != nullptr) {
            trees[code]->Pack();
            symbolTable_[code] = trees[code];
            entryKinds_[code] = TEntryKind::ekSymbols;
        }
    }

    // Delimiters first: a digit listed among them is a delimiter.
    for (unsigned code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        if (symbolTable_[c] != nullptr)
            continue;
        if (DelimiterChars.Contains(c)) {
            symbolTable_[c] = delimiterEntry_.get();
            entryKinds_[c] = TEntryKind::ekDelimiter;
        } else if (c >= '0' && c <= '9') {
            symbolTable_[c] = numberEntry_.get();
            entryKinds_[c] = TEntryKind::ekNumber;
        } else {
            symbolTable_[c] = plainEntry_.get();
            entryKinds_[c] = TEntryKind::ekPlain;
        }
    }
    // Delimiters, plain words, numbers and the keywords of trees whose
    // matches are always whole words are cut from the delimiters alone. Every
    // other token needs its entry's path: a delimiter of a range that closes on
    // delimiters first closes it, and the NUL of an empty line makes an empty
    // token.
    TCharSet entryStarts = TCharSet::Of(std::string_view("\0", 1));
    bool digitDelimiter = false;
    for (unsigned char digit = '0'; digit <= '9'; ++digit)
        digitDelimiter = digitDelimiter || DelimiterChars.Contains(digit);
    for (unsigned code = 1; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        switch (entryKinds_[c]) {
        case TEntryKind::ekPlain:
            break;
        case TEntryKind::ekDelimiter:
            if (CloseOnTerm)
                entryStarts.Include(c);
            break;
        case TEntryKind::ekNumber:
            // A number takes every digit, also one that is a delimiter.
            if (digitDelimiter)
                entryStarts.Include(c);
            else
                wordKinds_[c] = TWordKind::wkNumber;
            break;
        case TEntryKind::ekSymbols:
            if (!DelimiterChars.Contains(c) &&
                trees[c]->CutsWholeWords(DelimiterChars, closeEntry_)) {
                wordKinds_[c] = TWordKind::wkKeyword;
                trees[c]->ForEachSymbolPath(c, [this](std::string_view path, TRuleSymbol* symbol) {
                    words_.Add(path, symbol);
                });
            } else {
                entryStarts.Include(c);
            }
            break;
        }
    }
    words_.Seal();
    tokenClasses_ = TByteClassMasks(DelimiterChars, entryStarts);
    prepared_ = true;
}

void TRuleRange::SortSymbols() {
    // Stable, so that equal texts keep their order; std::string compares bytes
    // as unsigned codes, a prefix first.
    std::stable_sort(symbols_.begin(), symbols_.end(),
                     [](const std::unique_ptr<TRuleSymbol>& a,
                        const std::unique_ptr<TRuleSymbol>& b) { return a->Text < b->Text; });
}

void TRuleRange::EnterSymbol(TRuleSymbol& symbol, std::array<TSymbols*, 256>& trees) {
    const std::string& text = symbol.Text;
    const auto first = static_cast<unsigned char>(text.front());
    std::uint8_t endRule = symbol.EndRule;
    if (endRule == erNotGiven)
        endRule = DelimiterChars.Contains(text.back()) ? erAnyTerm : erNeedTerm;
    const unsigned char key = CharMap(first);
    const std::string_view rest = std::string_view(text).substr(1);

    TSymbols*& tree = trees[key];
    if (tree == nullptr) {
        // The root of a tree made for a longer text reports the plain default
        // for its first character alone.
        trees_.push_back(std::make_unique<TSymbols>(first, endRule,
                                                    rest.empty() ? &symbol : defaultSymbol_.get()));
        tree = trees_.back().get();
        if (rest.empty())
            return;
    } else if (rest.empty()) {
        return; // the root keeps the symbol and end rule that sorted first
    }
    tree->AddPath(TextMap(rest), &symbol, endRule);
}

void TRuleRange::Unprepare() {
    if (!prepared_)
        return;
    defaultSymbol_.reset();
    delimiterEntry_.reset();
    plainEntry_.reset();
    numberEntry_.reset();
    trees_.clear();
    symbolTable_.fill(nullptr);
    entryKinds_.fill(TEntryKind::ekPlain);
    wordKinds_.fill(TWordKind::wkPlain);
    words_.Clear();
    for (const std::unique_ptr<TRuleRange>& sub : range_)
        sub->Unprepare();
    closeEntry_ = nullptr;
    symbols_.clear();
    prepared_ = false;
}

void TRuleRange::Clear() {
    Unprepare();
    for (const std::unique_ptr<TRuleRange>& sub : range_)
        sub->Clear();
    range_.clear();
    closeEntry_ = nullptr;
    symbols_.clear();
    kw_.clear();
    styles_.clear();
}

} // namespace quorvel
