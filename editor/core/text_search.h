#pragma once

#include "char_set.h"
#include "document.h"
#include "text_pos.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// How a search text matches.
struct TSearchOptions {
    /// Letters match only in their own case (code page 1252 letters included).
    bool matchCase = false;
    /// A match must neither follow nor precede one of the word characters.
    bool wholeWords = false;
};

/// A match found by a search that runs round the document's end.
struct TFoundMatch {
    TTextPos start;
    /// The search went past the document's end (or start, backwards) to find it.
    bool wrapped = false;
};

/// Finds a text of one line in a document. It reads the document's own line
/// storage: lines that still lie back to back in the loaded file are scanned
/// as one stretch of memory, and nothing is copied or converted. Every search
/// takes time linear in the bytes it passes, whatever the text and pattern.
class TTextSearch {
public:
    /// `text` must not be empty nor hold a line break (see `IsSearchable`);
    /// `wordChars` are the word characters that whole words are made of.
    TTextSearch(std::string_view text, TSearchOptions options, TCharSet wordChars);

    /// Whether `text` can be searched: not empty and without line breaks
    /// (a match never spans lines).
    static bool IsSearchable(std::string_view text);

    std::int32_t Length() const { return static_cast<std::int32_t>(pattern_.size()); }

    /// Whether `line` holds a match at `column`.
    bool MatchesAt(std::string_view line, std::int32_t column) const;

    /// The first match at or after `from`, without wrapping.
    std::optional<TTextPos> FindForward(const TDocument& document, TTextPos from) const;
    /// The last match that starts before `before`, without wrapping.
    std::optional<TTextPos> FindBackward(const TDocument& document, TTextPos before) const;
    /// The next match from `from` in the given direction; at the document's
    /// end the search goes on from its other end.
    std::optional<TFoundMatch> FindWrapping(const TDocument& document, TTextPos from,
                                            bool backwards) const;

    /// Calls `visit` for each match from `from` on, left to right, the next
    /// one looked for behind the end of the last, until `visit` returns false.
    void VisitMatches(const TDocument& document, TTextPos from,
                      const std::function<bool(TTextPos start)>& visit) const;
    /// Calls `visit` for each match from the start of the document on, left
    /// to right, the next one looked for behind the end of the last.
    void ForEachMatch(const TDocument& document,
                      const std::function<void(TTextPos start)>& visit) const;
    std::int64_t CountMatches(const TDocument& document) const;

private:
    class TScanner;

    bool Equal(const char* text) const;
    bool IsWholeWord(std::string_view line, std::size_t column) const;

    std::string pattern_; // case-folded unless the case must match
    TSearchOptions options_;
    TCharSet wordChars_;
    /// The bytes that can open and close a match (both cases of a letter).
    std::array<unsigned char, 2> first_{};
    std::array<unsigned char, 2> last_{};
    std::array<unsigned char, 256> fold_{};
    /// For each length of a matched beginning of the pattern, the length of
    /// its longest proper end that is also a beginning: where a search that
    /// must not look back resumes after a mismatch.
    std::vector<std::int32_t> fallback_;
};

} // namespace quorvel
