#include "rule_highlighter.h"

#include "editor/core/line_breaks.h"
#include "symbol_match.h"

#include <algorithm>
#include <bit>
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
    batch_[0] = TScannedToken{};
    token_ = batch_.data();
    batchLast_ = token_;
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

bool TRuleHighlighter::LinesEndInResetState() const {
    // Only a sub-range's opening text leaves the root, and only into one of
    // its own sub-ranges, so the root's children are all a line can end in.
    return std::ranges::all_of(rootRange_->Range(), [](const std::unique_ptr<TRuleRange>& sub) {
        return (sub->CloseOnEol || sub->CloseOnTerm) && sub->Range().empty();
    });
}

void TRuleHighlighter::StartLine(std::string_view line, std::int32_t lineIndex) {
    if (!currentRange_->Prepared())
        PrepareRules();
    lineIndex_ = lineIndex;
    // Both buffers only grow, so that a shorter line costs no fill. Behind the
    // line lie 64 more bytes, which a pass over 64 bytes may read in one step.
    // They grow by doubling, but never by more than a megabyte beyond the
    // line, and the old content is dropped first: a line of many megabytes
    // then costs its two copies, not up to twice that.
    const std::size_t needed = line.size() + 1 + 64;
    if (mappedLine_.size() < needed) {
        const std::size_t size =
            std::max(needed, std::min(2 * mappedLine_.size(), needed + (std::size_t{1} << 20)));
        std::string().swap(mappedLine_);
        std::string().swap(lineText_);
        mappedLine_.resize(size);
        lineText_.resize(size);
    }
    line.copy(lineText_.data(), line.size());
    // The case map of the range current at the line's start holds for the
    // whole line, also where the line passes into another range.
    auto* const mapped = reinterpret_cast<unsigned char*>(mappedLine_.data());
    const TByteClassMasks::TMasks masks = currentRange_->MapLine(
        reinterpret_cast<const unsigned char*>(lineText_.data()), line.size(), mapped);
    windowBase_ = 0;
    windowRange_ = currentRange_;
    windowDelimiters_ = masks.First;
    windowEntryStarts_ = masks.Second;
    cursor_ = {mapped, 0, currentRange_};
    lineDone_ = false;
    ScanBatch();
}

void TRuleHighlighter::NextLineStep() {
    if (!lineScanned_) {
        ScanBatch();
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
    const auto append = [&](std::int32_t end, TTokenAttributes* style) {
        TScannedToken& token = batch_[count++];
        token.Begin = cursor.Run;
        token.End = end;
        token.Style = style;
        token.RangeAfter = cursor.Range;
        cursor.Run = end;
    };
    // One pass over a window cuts at most one token per byte and one more
    // through an entry, so the room in the batch is checked once per pass.
    while (count + 65 <= kTokenBatch) {
        const TRuleRange* const range = cursor.Range;
        auto offset = static_cast<std::uint32_t>(cursor.Run - windowBase_);
        if (range != windowRange_ || offset >= 64) {
            windowBase_ = cursor.Run;
            windowRange_ = range;
            const TByteClassMasks::TMasks masks =
                range->TokenClasses().Classify(line + windowBase_);
            windowDelimiters_ = masks.First;
            windowEntryStarts_ = masks.Second;
            offset = 0;
        }
        // Every delimiter starts a token, and so does every character behind
        // one: the tokens that need no entry follow from the bits alone. The
        // NUL behind the line is an entry start, so this stops there.
        std::uint64_t current = std::uint64_t{1} << offset;
        std::uint64_t ahead = (windowDelimiters_ | (windowDelimiters_ << 1)) & ~(2 * current - 1);
        while ((windowEntryStarts_ & current) == 0 && ahead != 0) {
            const std::int32_t end = windowBase_ + std::countr_zero(ahead);
            append(end, range->WordStyle(line + cursor.Run, end - cursor.Run));
            current = ahead & (0 - ahead);
            ahead &= ahead - 1;
        }
        if ((windowEntryStarts_ & current) != 0) {
            // Past the last token; only an empty line has a token at its NUL.
            if (line[cursor.Run] == 0 && cursor.Run != 0)
                break;
            TScanCursor entryCursor = cursor;
            TRuleSymbol* const symbol = ScanOneToken(entryCursor);
            // Only the single token of an empty line may be empty.
            assert(entryCursor.Run > cursor.Run || line[cursor.Run] == 0);
            cursor.Range = entryCursor.Range;
            append(entryCursor.Run, symbol->Attributes);
            if (line[cursor.Run] == 0)
                break;
        } else if (cursor.Run == windowBase_) {
            // A word of 64 characters or more: none of the window's bytes ends it.
            const std::int32_t end = range->NextDelimiter(line, windowBase_ + 64);
            append(end, range->WordStyle(line + cursor.Run, end - cursor.Run));
        } else {
            // The token runs past the window: the next window starts with it.
            windowRange_ = nullptr;
        }
    }
    lineScanned_ = line[cursor.Run] == 0;
    assert(count > 0);
    cursor_ = cursor;
    batchLast_ = &batch_[count - 1];
    token_ = batch_.data();
    currentRange_ = token_->RangeAfter;
}

TRuleSymbol* TRuleHighlighter::ScanOneToken(TScanCursor& cursor) {
    const unsigned char* const line = cursor.Line;
    const TRuleRange* range = cursor.Range;
    if (range->CloseOnTerm && range->DelimiterChars.Contains(line[cursor.Run])) {
        range = range->Parent();
        cursor.Range = range;
    }
    // The entry's matcher by its kind: the same rules as its TryMatch, called
    // directly. Only a symbol of a tree can open or close a range.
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
        matched = static_cast<const TSymbols*>(range->SymbolTable(first))->Match(cursor, symbol);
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
    return symbol;
}

} // namespace quorvel
