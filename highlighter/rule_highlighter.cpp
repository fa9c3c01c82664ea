#include "rule_highlighter.h"

#include "editor/core/line_breaks.h"
#include "symbol_match.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace quorvel {

TRuleHighlighter::TRuleHighlighter()
    : rootRange_(std::make_unique<TRuleRange>("", "")), currentRange_(rootRange_.get()) {
    rootRange_->Name = "Root";
}

TRuleHighlighter::~TRuleHighlighter() = default;

void TRuleHighlighter::ClearRules() {
    rootRange_->Clear();
    // Every range but the root is gone, and with it every symbol.
    currentRange_ = rootRange_.get();
    tokenSymbol_ = nullptr;
}

void TRuleHighlighter::PrepareRules() {
    rootRange_->Prepare(rootRange_.get());
}

std::string TRuleHighlighter::Syntax() const {
    std::ostringstream stream;
    SaveRuleMarkup(stream);
    return std::move(stream).str();
}

void TRuleHighlighter::SetSyntax(std::string_view markup) {
    std::istringstream stream{std::string(markup)};
    LoadRuleMarkup(stream);
}

bool TRuleHighlighter::SyntaxHasData(bool hasAncestor) const {
    return hasAncestor || !rootRange_->Range().empty();
}

TTokenAttributes* TRuleHighlighter::DefaultStyle(std::int32_t index) const {
    return index >= 0 && index <= 4 ? &currentRange_->Def() : nullptr;
}

TCharSet TRuleHighlighter::WordChars() const {
    return TCharSet::Range(32, 255) - currentRange_->DelimiterChars;
}

std::string TRuleHighlighter::SampleText() const {
    std::string text;
    for (const std::string& line : info_.Sample) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TRuleHighlighter::SetSampleText(std::string_view text) {
    info_.Sample.clear();
    SplitLines(text, [this](std::string_view line) { info_.Sample.emplace_back(line); });
}

bool TRuleHighlighter::TestKeyword(std::string_view text) const {
    const std::string mapped = currentRange_->TextMap(text);
    for (const std::unique_ptr<TKeywordGroup>& group : currentRange_->KW())
        for (const std::string& word : group->W)
            if (currentRange_->TextMap(word) == mapped)
                return true;
    return false;
}

void TRuleHighlighter::StartLine(std::string_view line, std::int32_t lineIndex) {
    if (!currentRange_->Prepared())
        PrepareRules();
    lineText_.assign(line);
    lineIndex_ = lineIndex;
    // The case map of the range current at the line's start holds for the
    // whole line, also where the line passes into another range.
    // The buffer only grows: behind the NUL it keeps readable bytes for the
    // scanner's eight-byte steps, and a shorter line costs no fill.
    const std::size_t needed = line.size() + 1 + TRuleRange::kScanPadding;
    if (mappedLine_.size() < needed)
        mappedLine_.resize(std::max(needed, 2 * mappedLine_.size()));
    currentRange_->MapText(line, mappedLine_.data());
    mappedLine_[line.size()] = '\0';
    run_ = 0;
    tokenBegin_ = 0;
    lineDone_ = false;
    lastToken_ = false;
    NextToken();
}

void TRuleHighlighter::NextToken() {
    const TRuleRange* range = currentRange_;
    if (lastToken_) {
        if (range->CloseOnEol || range->CloseOnTerm)
            currentRange_ = range->Parent();
        lineDone_ = true;
        return;
    }
    const auto* const line = reinterpret_cast<const unsigned char*>(mappedLine_.data());
    tokenBegin_ = run_;
    if (range->CloseOnTerm && range->DelimiterChars.Contains(line[run_])) {
        range = range->Parent();
        currentRange_ = range;
    }

    // The entry's matcher by its kind: the same rules as its TryMatch, called
    // directly. Only a symbol of a tree can open or close a range.
    TRuleSymbol* symbol = nullptr;
    const unsigned char first = line[run_];
    bool matched = false;
    switch (range->EntryKind(first)) {
    case TEntryKind::ekDelimiter:
        matched = range->DelimiterEntry()->Match(*this, symbol);
        break;
    case TEntryKind::ekPlain:
        matched = range->PlainEntry()->Match(*this, symbol);
        break;
    case TEntryKind::ekNumber:
        matched = range->NumberEntry()->Match(*this, symbol);
        break;
    case TEntryKind::ekSymbols:
        matched = static_cast<const TSymbols*>(range->SymbolTable(first))->Match(*this, symbol);
        // The closing entry is tested first: where a text both closes this
        // range and opens a sub-range, it closes.
        if (matched) {
            if (symbol == range->CloseEntry())
                currentRange_ = range->Parent();
            else if (symbol->TargetRange != nullptr)
                currentRange_ = symbol->TargetRange;
        }
        break;
    }
    if (matched) {
        tokenSymbol_ = symbol;
    } else {
        tokenSymbol_ = range->DefaultSymbol();
        // NUL is a delimiter of every prepared range, so the run ends.
        run_ = range->NextDelimiter(line, run_);
    }
    // Only the single token of an empty line may be empty.
    assert(run_ > tokenBegin_ || line[tokenBegin_] == 0);
    if (line[run_] == 0)
        lastToken_ = true;
}

} // namespace quorvel
