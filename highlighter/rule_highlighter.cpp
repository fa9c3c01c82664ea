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
    // Every range but the root is gone, and with it every symbol: nothing of
    // the scanner may refer to them any more, so the line counts as done.
    currentRange_ = rootRange_.get();
    tokenSymbol_ = nullptr;
    batchCount_ = 0;
    batchIndex_ = 0;
    lineScanned_ = true;
    lineDone_ = true;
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
    // whole line, also where the line passes into another range. The buffer
    // only grows, so that a shorter line costs no fill.
    if (mappedLine_.size() < line.size() + 1)
        mappedLine_.resize(std::max(line.size() + 1, 2 * mappedLine_.size()));
    currentRange_->MapText(line, mappedLine_.data());
    mappedLine_[line.size()] = '\0';
    cursor_ = {reinterpret_cast<const unsigned char*>(mappedLine_.data()), 0, currentRange_};
    lineScanned_ = false;
    lineDone_ = false;
    ScanBatch();
    ShowToken(batch_[0]);
}

void TRuleHighlighter::NextToken() {
    if (++batchIndex_ < batchCount_) {
        ShowToken(batch_[batchIndex_]);
        return;
    }
    if (!lineScanned_) {
        ScanBatch();
        ShowToken(batch_[0]);
        return;
    }
    // End-of-line step, after the last token.
    if (currentRange_->CloseOnEol || currentRange_->CloseOnTerm)
        currentRange_ = currentRange_->Parent();
    lineDone_ = true;
}

void TRuleHighlighter::ScanBatch() {
    TScanCursor cursor = cursor_;
    const unsigned char* const line = cursor.Line;
    std::size_t count = 0;
    for (;;) {
        TScannedToken& token = batch_[count++];
        token.Begin = cursor.Run;
        const TRuleRange* range = cursor.Range;
        if (range->CloseOnTerm && range->DelimiterChars.Contains(line[cursor.Run])) {
            range = range->Parent();
            cursor.Range = range;
        }
        // The entry's matcher by its kind: the same rules as its TryMatch,
        // called directly. Only a symbol of a tree can open or close a range.
        const unsigned char first = line[cursor.Run];
        TRuleSymbol* symbol = nullptr;
        bool matched = false;
        switch (range->EntryKind(first)) {
        case TEntryKind::ekDelimiter:
            matched = range->DelimiterEntry()->Match(cursor, symbol);
            break;
        case TEntryKind::ekPlain:
            matched = range->PlainEntry()->Match(cursor, symbol);
            break;
        case TEntryKind::ekNumber:
            matched = range->NumberEntry()->Match(cursor, symbol);
            break;
        case TEntryKind::ekSymbols:
            matched =
                static_cast<const TSymbols*>(range->SymbolTable(first))->Match(cursor, symbol);
            // The closing entry is tested first: where a text both closes this
            // range and opens a sub-range, it closes.
            if (matched) {
                if (symbol == range->CloseEntry())
                    cursor.Range = range->Parent();
                else if (symbol->TargetRange != nullptr)
                    cursor.Range = symbol->TargetRange;
            }
            break;
        }
        if (!matched) {
            symbol = range->DefaultSymbol();
            // NUL is a delimiter of every prepared range, so the run ends.
            cursor.Run = range->NextDelimiter(line, cursor.Run);
        }
        // Only the single token of an empty line may be empty.
        assert(cursor.Run > token.Begin || line[token.Begin] == 0);
        token.End = cursor.Run;
        token.Symbol = symbol;
        token.RangeAfter = cursor.Range;
        if (line[cursor.Run] == 0) {
            lineScanned_ = true;
            break;
        }
        if (count == kTokenBatch)
            break;
    }
    cursor_ = cursor;
    batchCount_ = count;
    batchIndex_ = 0;
}

} // namespace quorvel
