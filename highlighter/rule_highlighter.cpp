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

TTokenAttributes* TRuleHighlighter::DefaultStyleIn(TRangeState state, TStyleRole role) const {
    const auto index = static_cast<std::int32_t>(role);
    return index >= 0 && index <= 4 ? &static_cast<const TRuleRange*>(state)->Def() : nullptr;
}

TTokenAttributes* TRuleHighlighter::DefaultStyle(std::int32_t index) const {
    return DefaultStyleIn(currentRange_, static_cast<TStyleRole>(index));
}

TCharSet TRuleHighlighter::WordCharsIn(TRangeState state) const {
    // The same answer before the rules are prepared, which an editor needs
    // no scan for while every line ends in the reset state.
    return TCharSet::Range(32, 255) - static_cast<const TRuleRange*>(state)->DelimiterChars -
           TRuleRange::AddedDelimiters();
}

TCharSet TRuleHighlighter::WordChars() const {
    return WordCharsIn(currentRange_);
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

bool TRuleHighlighter::TestKeyword(std::string_view text) {
    if (text.empty())
        return false;
    if (!currentRange_->Prepared())
        PrepareRules();
    const TRuleRange& range = *currentRange_;
    const std::string mapped = range.TextMap(text);
    const auto first = static_cast<unsigned char>(mapped.front());
    if (range.EntryKind(first) != TEntryKind::ekSymbols)
        return false;
    const auto& tree = static_cast<const TSymbols&>(*range.SymbolTable(first));
    // The node the text leads to may lie on the way to a longer symbol.
    const TRuleSymbol* symbol = tree.FindNode(std::string_view(mapped).substr(1)).Symbol;
    return symbol != nullptr && symbol->Keyword && range.TextMap(symbol->Text) == mapped;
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
    BeginLine(line, lineIndex, *currentRange_, 0, *currentRange_);
}

void TRuleHighlighter::StartLineAt(std::string_view line, std::int32_t lineIndex,
                                   TRangeState lineStart, TScanPoint point) {
    SetRangeState(lineStart);
    if (!currentRange_->Prepared())
        PrepareRules();
    // A point that cannot be a boundary inside the line: the line from its start.
    if (point.state == nullptr || point.byte <= 0 ||
        static_cast<std::size_t>(point.byte) >= line.size()) {
        BeginLine(line, lineIndex, *currentRange_, 0, *currentRange_);
        return;
    }
    BeginLine(line, lineIndex, *currentRange_, point.byte,
              *static_cast<const TRuleRange*>(point.state));
}

void TRuleHighlighter::BeginLine(std::string_view line, std::int32_t lineIndex,
                                 const TRuleRange& mapRange, std::int32_t from,
                                 const TRuleRange& range) {
    text_ = line.data();
    textSize_ = static_cast<std::int32_t>(line.size());
    lineIndex_ = lineIndex;
    // The case map of the range current at the line's start holds for the
    // whole line, also where the line passes into another range.
    mapRange_ = &mapRange;
    mapBase_ = from;
    mapEnd_ = from;
    currentRange_ = &range;
    cursor_ = {nullptr, 0, &range};
    lineDone_ = false;
    MapFromCursor(kMapAhead);
    ScanBatch();
}

void TRuleHighlighter::MapFromCursor(std::int32_t ahead) {
    const std::int32_t base = mapBase_ + cursor_.Run;
    const std::int32_t kept = mapEnd_ - base;
    const std::int32_t end = base + std::min(textSize_ - base, std::max(ahead, kept));
    // Behind the NUL lie 64 more bytes, which a pass over 64 bytes may read
    // in one step. The buffer grows by doubling, but never by more than a
    // megabyte beyond the need.
    const auto needed = static_cast<std::size_t>(end - base) + 1 + 64;
    if (mapped_.size() < needed) {
        std::string grown(std::max(needed, std::min(2 * mapped_.size(), needed + (1U << 20))),
                          '\0');
        std::copy_n(mapped_.data() + cursor_.Run, kept, grown.data());
        mapped_.swap(grown);
    } else if (kept > 0 && cursor_.Run > 0) {
        std::copy_n(mapped_.data() + cursor_.Run, kept, mapped_.data());
    }
    auto* const mapped = reinterpret_cast<unsigned char*>(mapped_.data());
    const TByteClassMasks::TMasks masks = mapRange_->MapText(
        reinterpret_cast<const unsigned char*>(text_) + mapEnd_,
        static_cast<std::size_t>(end - mapEnd_), mapped + kept, cursor_.Range->TokenClasses());
    mapBase_ = base;
    mapEnd_ = end;
    cursor_.Line = mapped;
    cursor_.Run = 0;
    // The classes are those of the newly mapped bytes, which start at the
    // cursor only when nothing was kept.
    windowRange_ = kept == 0 ? cursor_.Range : nullptr;
    windowBase_ = 0;
    windowDelimiters_ = masks.First;
    windowEntryStarts_ = masks.Second;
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
    // Mapped bytes stay well ahead of the scan, so that a batch seldom runs
    // into their end.
    if (mapEnd_ < textSize_ && mapEnd_ - (mapBase_ + cursor_.Run) < kMapAhead / 4)
        MapFromCursor(kMapAhead);
    // Where the mapped bytes stop short of the line's end, their NUL ends the
    // last token there as the line's end would. Every token reads its own
    // bytes and the one behind it, no further, so only that last token may
    // be cut wrongly: it is scanned again with more bytes mapped.
    for (;;) {
        TScanCursor cursor = cursor_;
        std::size_t count = ScanTokens(cursor);
        if (mapBase_ + cursor.Run == mapEnd_ && mapEnd_ < textSize_) {
            if (count == 1) {
                // A token as long as all that is mapped: twice as much, and
                // the whole rest of the line for a token of megabytes.
                const std::int32_t mappedAhead = mapEnd_ - (mapBase_ + cursor_.Run);
                MapFromCursor(mappedAhead < (1 << 20) ? 2 * mappedAhead : textSize_);
                continue;
            }
            --count;
            cursor.Run = batch_[count].Begin - mapBase_;
            cursor.Range = batch_[count - 1].RangeAfter;
            windowRange_ = nullptr;
        }
        lineScanned_ = cursor.Line[cursor.Run] == 0;
        cursor_ = cursor;
        batchLast_ = &batch_[count - 1];
        token_ = batch_.data();
        currentRange_ = token_->RangeAfter;
        return;
    }
}

std::size_t TRuleHighlighter::ScanTokens(TScanCursor& scanCursor) {
    // Locals, not the caller's cursor and the members: the compiler cannot
    // tell them apart from the batch it writes, and would reload them after
    // every token.
    TScanCursor cursor = scanCursor;
    const std::int32_t mapBase = mapBase_;
    const unsigned char* const line = cursor.Line;
    std::size_t count = 0;
    const auto append = [&](std::int32_t end, TTokenAttributes* style) {
        TScannedToken& token = batch_[count++];
        token.Begin = mapBase + cursor.Run;
        token.End = mapBase + end;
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
            if (line[cursor.Run] == 0 && mapBase + cursor.Run != 0)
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
    assert(count > 0);
    scanCursor = cursor;
    return count;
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
