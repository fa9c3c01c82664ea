#include "text_search.h"

#include "code_page_1252.h"
#include "line_breaks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel {

namespace {

/// The other byte that folds to the same letter as `code`, or `code` itself.
unsigned char OtherCase(const std::array<unsigned char, 256>& fold, unsigned char code) {
    for (unsigned other = 0; other < 256; ++other)
        if (other != code && fold[other] == fold[code])
            return static_cast<unsigned char>(other);
    return code;
}

/// Runs of lines read as one stretch hold at most this many bytes, so that
/// the table of their starts stays small and in the cache.
constexpr std::size_t kRunBytes = 1 << 16;

} // namespace

TTextSearch::TTextSearch(std::string_view text, TSearchOptions options, TCharSet wordChars)
    : options_(options), wordChars_(wordChars) {
    for (unsigned code = 0; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        fold_[code] = options.matchCase ? byte : Cp1252ToLower(byte);
    }
    pattern_.reserve(text.size());
    for (const char c : text)
        pattern_.push_back(static_cast<char>(fold_[static_cast<unsigned char>(c)]));
    if (pattern_.empty())
        return;
    const auto front = static_cast<unsigned char>(pattern_.front());
    const auto back = static_cast<unsigned char>(pattern_.back());
    first_ = {front, OtherCase(fold_, front)};
    last_ = {back, OtherCase(fold_, back)};
    fallback_.assign(pattern_.size(), 0);
    for (std::size_t i = 1, matched = 0; i < pattern_.size(); ++i) {
        while (matched > 0 && pattern_[i] != pattern_[matched])
            matched = static_cast<std::size_t>(fallback_[matched - 1]);
        if (pattern_[i] == pattern_[matched])
            ++matched;
        fallback_[i] = static_cast<std::int32_t>(matched);
    }
}

bool TTextSearch::IsSearchable(std::string_view text) {
    return !text.empty() && text.find_first_of(kLineBreakBytes) == std::string_view::npos;
}

bool TTextSearch::Equal(const char* text) const {
    if (options_.matchCase)
        return std::memcmp(text, pattern_.data(), pattern_.size()) == 0;
    for (std::size_t i = 0; i < pattern_.size(); ++i)
        if (fold_[static_cast<unsigned char>(text[i])] != static_cast<unsigned char>(pattern_[i]))
            return false;
    return true;
}

/// Finds the pattern's places in one stretch of bytes in rising order,
/// overlapping ones too. Ordinary text is filtered sixteen places at a time
/// and only candidates are compared in full. A text that makes the candidates
/// cost more than the bytes passed (a pattern "aa…ab" over a run of "a") would
/// take time of its length times the pattern's; from then on the scanner reads
/// byte by byte with the fallback table, each byte once.
class TTextSearch::TScanner {
public:
    TScanner(const TTextSearch& search, const char* begin, const char* end)
        : search_(search), begin_(begin), end_(end), length_(search.pattern_.size()),
          slack_(4 * length_ + 256) {}

    /// The first place at or after `from`, or null; `from` lies behind the
    /// place found before.
    const char* Next(const char* from) {
        if (!byteByByte_) {
            const char* const found = Filtered(from);
            if (!byteByByte_)
                return found;
        }
        return Stepped(from);
    }

private:
    const char* Filtered(const char* from);
    const char* Stepped(const char* from);

    /// Charges the full comparison of the candidate at `at`; when the charges
    /// outgrow the bytes passed, switches to reading byte by byte from there.
    bool Afford(const char* at) {
        work_ += length_;
        if (work_ <= 2 * static_cast<std::size_t>(at - begin_) + slack_)
            return true;
        byteByByte_ = true;
        at_ = at;
        matched_ = 0;
        return false;
    }

    const TTextSearch& search_;
    const char* const begin_;
    const char* const end_;
    const std::size_t length_;
    const std::size_t slack_;
    std::size_t work_ = 0;
    bool byteByByte_ = false;
    /// Byte by byte: the next byte to read, and how many bytes of the
    /// pattern the bytes right before it match.
    const char* at_ = nullptr;
    std::size_t matched_ = 0;
};

const char* TTextSearch::TScanner::Filtered(const char* from) {
    if (static_cast<std::size_t>(end_ - from) < length_)
        return nullptr;
    const char* const lastStart = end_ - length_;
    const char* p = from;
#if defined(__SSE2__)
    // A place is a candidate when its first byte is one of the pattern's
    // first bytes and the byte where the match would end one of its last.
    const auto splat = [](unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); };
    const __m128i first0 = splat(search_.first_[0]);
    const __m128i first1 = splat(search_.first_[1]);
    const __m128i last0 = splat(search_.last_[0]);
    const __m128i last1 = splat(search_.last_[1]);
    while (lastStart - p >= 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + length_ - 1));
        const __m128i heads =
            _mm_or_si128(_mm_cmpeq_epi8(head, first0), _mm_cmpeq_epi8(head, first1));
        const __m128i tails =
            _mm_or_si128(_mm_cmpeq_epi8(tail, last0), _mm_cmpeq_epi8(tail, last1));
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(heads, tails)));
        while (candidates != 0) {
            const char* const at = p + __builtin_ctz(candidates);
            if (!Afford(at))
                return nullptr;
            if (search_.Equal(at))
                return at;
            candidates &= candidates - 1;
        }
        p += 16;
    }
#endif
    for (; p <= lastStart; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c != search_.first_[0] && c != search_.first_[1])
            continue;
        if (!Afford(p))
            return nullptr;
        if (search_.Equal(p))
            return p;
    }
    return nullptr;
}

const char* TTextSearch::TScanner::Stepped(const char* from) {
    const std::vector<std::int32_t>& fallback = search_.fallback_;
    if (at_ < from) {
        at_ = from;
        matched_ = 0;
    }
    // A beginning matched before `from` is no place any more.
    while (matched_ > 0 && static_cast<std::size_t>(at_ - from) < matched_)
        matched_ = static_cast<std::size_t>(fallback[matched_ - 1]);
    const std::string& pattern = search_.pattern_;
    const std::array<unsigned char, 256>& fold = search_.fold_;
    std::size_t matched = matched_;
    for (const char* p = at_; p < end_; ++p) {
        const auto c = static_cast<char>(fold[static_cast<unsigned char>(*p)]);
        while (matched > 0 && pattern[matched] != c)
            matched = static_cast<std::size_t>(fallback[matched - 1]);
        if (pattern[matched] == c)
            ++matched;
        if (matched == length_) {
            at_ = p + 1;
            matched_ = matched;
            return p + 1 - length_;
        }
    }
    at_ = end_;
    matched_ = matched;
    return nullptr;
}

bool TTextSearch::IsWholeWord(std::string_view line, std::size_t column) const {
    if (!options_.wholeWords)
        return true;
    const std::size_t end = column + pattern_.size();
    return (column == 0 || !wordChars_.Contains(line[column - 1])) &&
           (end >= line.size() || !wordChars_.Contains(line[end]));
}

bool TTextSearch::MatchesAt(std::string_view line, std::int32_t column) const {
    const auto at = static_cast<std::size_t>(column);
    return column >= 0 && !pattern_.empty() && at + pattern_.size() <= line.size() &&
           Equal(line.data() + at) && IsWholeWord(line, at);
}

void TTextSearch::VisitMatches(const TDocument& document, TTextPos from,
                               const std::function<bool(TTextPos start)>& visit) const {
    const std::int32_t count = document.Count();
    if (pattern_.empty() || from.line >= count)
        return;
    std::int32_t line = std::max(0, from.line);
    std::vector<std::string_view> run;
    // The matches in `run`, lines from `line` on, starting at `start`. The
    // pattern holds no line break, so no candidate spans two lines.
    const auto visitRun = [&](const char* start) {
        const char* const end = run.back().data() + run.back().size();
        TScanner scanner(*this, start, end);
        std::size_t index = 0;
        const char* p = start;
        while (const char* const found = scanner.Next(p)) {
            while (found >= run[index].data() + run[index].size())
                ++index;
            const std::string_view text = run[index];
            const auto at = static_cast<std::size_t>(found - text.data());
            if (!IsWholeWord(text, at)) {
                p = found + 1;
                continue;
            }
            if (!visit({line + static_cast<std::int32_t>(index), static_cast<std::int32_t>(at)}))
                return false;
            p = found + pattern_.size();
        }
        return true;
    };

    // The caret's own line from its column on.
    run.push_back(document.Line(line));
    const std::size_t column = static_cast<std::size_t>(std::max(0, from.column));
    if (!visitRun(run.front().data() + std::min(column, run.front().size())))
        return;
    ++line;

    // The following lines in runs: lines that lie back to back in the loaded
    // file, with only line breaks between them, are scanned as one stretch.
    const std::string_view loaded = document.LoadedBytes();
    const auto loadedBegin = reinterpret_cast<std::uintptr_t>(loaded.data());
    const std::uintptr_t loadedEnd = loadedBegin + loaded.size();
    const auto inLoaded = [&](std::string_view text) {
        const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
        return begin >= loadedBegin && begin + text.size() <= loadedEnd && loadedBegin != 0;
    };
    const auto isBreak = [](char c) { return c == '\n' || c == '\r' || c == '\0'; };
    while (line < count) {
        run.clear();
        run.push_back(document.Line(line));
        if (inLoaded(run.front())) {
            for (std::int32_t next = line + 1; next < count; ++next) {
                const std::string_view text = document.Line(next);
                const char* const previousEnd = run.back().data() + run.back().size();
                const std::ptrdiff_t gap = text.data() - previousEnd;
                if (!inLoaded(text) || gap < 1 || gap > 2 || !isBreak(previousEnd[0]) ||
                    !isBreak(previousEnd[gap - 1]) ||
                    static_cast<std::size_t>(text.data() + text.size() - run.front().data()) >
                        kRunBytes)
                    break;
                run.push_back(text);
            }
        }
        if (!visitRun(run.front().data()))
            return;
        line += static_cast<std::int32_t>(run.size());
    }
}

std::optional<TTextPos> TTextSearch::FindForward(const TDocument& document, TTextPos from) const {
    std::optional<TTextPos> found;
    VisitMatches(document, from, [&](TTextPos start) {
        found = start;
        return false;
    });
    return found;
}

std::optional<TTextPos> TTextSearch::FindBackward(const TDocument& document,
                                                  TTextPos before) const {
    if (pattern_.empty() || document.Count() == 0)
        return std::nullopt;
    for (std::int32_t line = std::min(before.line, document.Count() - 1); line >= 0; --line) {
        const std::string_view text = document.Line(line);
        const std::size_t limit = line == before.line
                                      ? static_cast<std::size_t>(std::max(0, before.column))
                                      : text.size();
        if (limit == 0)
            continue;
        // The last match in the line that starts before the limit; matches
        // may overlap here, as the search goes back one place at a time.
        const std::size_t stop = std::min(text.size(), limit - 1 + pattern_.size());
        TScanner scanner(*this, text.data(), text.data() + stop);
        std::optional<std::size_t> last;
        for (const char* p = text.data(); const char* const found = scanner.Next(p);
             p = found + 1) {
            const auto at = static_cast<std::size_t>(found - text.data());
            if (IsWholeWord(text, at))
                last = at;
        }
        if (last)
            return TTextPos{line, static_cast<std::int32_t>(*last)};
    }
    return std::nullopt;
}

std::optional<TFoundMatch> TTextSearch::FindWrapping(const TDocument& document, TTextPos from,
                                                     bool backwards) const {
    if (backwards) {
        if (const std::optional<TTextPos> found = FindBackward(document, from))
            return TFoundMatch{*found, false};
        const std::int32_t last = document.Count() - 1;
        const TTextPos end{last,
                           last < 0 ? 0 : static_cast<std::int32_t>(document.Line(last).size())};
        if (const std::optional<TTextPos> found =
                FindBackward(document, {end.line, end.column + 1}))
            return TFoundMatch{*found, true};
        return std::nullopt;
    }
    if (const std::optional<TTextPos> found = FindForward(document, from))
        return TFoundMatch{*found, false};
    if (const std::optional<TTextPos> found = FindForward(document, {}))
        return TFoundMatch{*found, true};
    return std::nullopt;
}

void TTextSearch::ForEachMatch(const TDocument& document,
                               const std::function<void(TTextPos start)>& visit) const {
    VisitMatches(document, {}, [&](TTextPos start) {
        visit(start);
        return true;
    });
}

std::int64_t TTextSearch::CountMatches(const TDocument& document) const {
    std::int64_t count = 0;
    ForEachMatch(document, [&](TTextPos) { ++count; });
    return count;
}

} // namespace quorvel
