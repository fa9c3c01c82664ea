/*
 * Writes the tokens listing by handing ScanText a lister that prints a header per line and a
 * record per token as they arrive. Range names and style fields are each built once per pointer
 * and reused, since a listing repeats the same few. After the scan, the range the text ends in is
 * named the same way.
 */
#include "token_listing.h"

#include "editor/core/text_walk.h"
#include "highlighter/rule_highlighter.h"
#include "listing_text.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

/// Texts computed once per key and reused: a listing names the same few ranges
/// and styles on every line.
template <class Key> class TTextCache {
public:
    // Searches the entries linearly, which suits the handful of keys a listing meets; make runs
    // only on a miss, and its text is stored with the key.
    template <class Make> const std::string& Get(Key key, Make&& make) {
        for (const auto& [k, text] : entries_)
            if (k == key)
                return text;
        return entries_.emplace_back(key, make()).second;
    }

private:
    std::vector<std::pair<Key, std::string>> entries_;
};

class TTokenLister {
public:
    explicit TTokenLister(TOutputSink& out) : out_(out) {}

    void BeginLine(std::int32_t index, std::string_view /*line*/, TRangeState state) {
        out_ << "line " << index << ' ' << RangeName(state) << '\n';
    }

    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        out_ << start << ' ' << static_cast<std::int64_t>(text.size());
        // The cached text holds the leading space and the closing newline, so a hit writes the
        // rest of the token record in one piece.
        out_ << styles_.Get(style, [style] { return ' ' + StyleFields(style) + '\n'; });
    }

    void EndLine() {}

    const std::string& RangeName(TRangeState state) {
        // The scan's range state is taken to be a TRuleRange pointer; the cast relies on that.
        const auto* range = static_cast<const TRuleRange*>(state);
        return ranges_.Get(range, [range] { return EscapeListingName(range->Name); });
    }

private:
    TOutputSink& out_;
    TTextCache<const TRuleRange*> ranges_;
    TTextCache<const TTokenAttributes*> styles_;
};

} // namespace

void WriteTokenListing(TRuleHighlighter& highlighter, std::string_view text, TOutputSink& out) {
    TTokenLister lister(out);
    const TRangeState end = ScanText(highlighter, text, lister);
    out << "end " << lister.RangeName(end) << '\n';
}

} // namespace quorvel
