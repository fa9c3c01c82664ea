/*
 * Checks loaded rules for what loads without error but can have no effect, returning one text line
 * per finding. LintRules prepares the rules, then TRuleLint walks the range tree depth-first from
 * the root, building a slash-separated escaped path for each range. For every range it collects
 * the symbols its lookup tables can actually match. That set serves both to find styles no word
 * shows and to decide whether each sub-range's opening text really leads there. A range that
 * cannot be entered is still checked for words and styles, but the openings of its own sub-ranges
 * are not.
 */
#include "rule_lint.h"

#include "highlighter/rule_highlighter.h"
#include "listing_text.h"

#include <map>
#include <set>
#include <string_view>

namespace quorvel {
namespace {

// Names and words appear escaped and quoted in findings, e.g. a word containing a tab shows as
// "a\x09b".
std::string Quoted(std::string_view text) {
    return '"' + EscapeListingName(text) + '"';
}

class TRuleLint {
public:
    std::vector<std::string> Findings;

    // Once reachable is false the && short-circuits, so LintOpening is skipped for every range
    // below and one unenterable range yields one report, not a cascade.
    void LintRange(const TRuleRange& range, const std::string& path, bool reachable) {
        const std::set<const TRuleSymbol*> matched = MatchedSymbols(range);
        LintWords(range, path);
        LintStyles(range, path, matched);
        for (const std::unique_ptr<TRuleRange>& sub : range.Range()) {
            // The path lists each range from the root down, e.g. root/String/Escape, and is the
            // label Report prints.
            const std::string subPath = path + '/' + EscapeListingName(sub->Name);
            const bool entered = reachable && LintOpening(range, *sub, subPath, matched);
            LintRange(*sub, subPath, entered);
        }
    }

private:
    void Report(const std::string& path, const std::string& what) {
        Findings.push_back("range " + Quoted(path) + ": " + what);
    }

    /// The symbols that a token can match in `range`: those the lookup trees
    /// hold, not those a later or longer text has displaced there.
    static std::set<const TRuleSymbol*> MatchedSymbols(const TRuleRange& range) {
        // Every first byte whose entry kind is ekSymbols has its symbol tree walked; a symbol
        // reachable under no byte is left out.
        std::set<const TRuleSymbol*> matched;
        for (unsigned code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            if (range.EntryKind(c) == TEntryKind::ekSymbols)
                static_cast<const TSymbols*>(range.SymbolTable(c))
                    ->ForEachSymbolPath(
                        c, [&](std::string_view, TRuleSymbol* symbol) { matched.insert(symbol); });
        }
        return matched;
    }

    void LintWords(const TRuleRange& range, const std::string& path) {
        struct TFirst {
            const TKeywordGroup* Group;
            std::string Text;
        };
        // Keyed by the text as matched: in a case-insensitive range, words
        // that differ only in letter case are one word.
        std::map<std::string, TFirst> first;
        for (const std::unique_ptr<TKeywordGroup>& group : range.KW()) {
            if (group->W.empty())
                Report(path, "group " + Quoted(group->Name) + " has no words");
            for (const std::string& word : group->W) {
                // try_emplace keeps the earlier entry: "LDI" then "ldi" in a case-insensitive
                // range share one key, and the second finds a different spelling, so the
                // letter-case report is chosen.
                const auto [found, isNew] =
                    first.try_emplace(range.TextMap(word), TFirst{group.get(), word});
                if (isNew)
                    continue;
                const TFirst& earlier = found->second;
                // Three exclusive cases in order: different spelling of one mapped word, same
                // spelling twice in one group, same spelling in two groups.
                if (earlier.Text != word)
                    Report(path, "words " + Quoted(earlier.Text) + " (group " +
                                     Quoted(earlier.Group->Name) + ") and " + Quoted(word) +
                                     " (group " + Quoted(group->Name) +
                                     ") are one word in this case-insensitive range");
                else if (earlier.Group == group.get())
                    Report(path, "word " + Quoted(word) + " is listed twice in group " +
                                     Quoted(group->Name));
                else
                    Report(path, "word " + Quoted(word) + " of group " +
                                     Quoted(earlier.Group->Name) + " is listed again in group " +
                                     Quoted(group->Name) + ", which decides its style");
            }
        }
    }

    void LintStyles(const TRuleRange& range, const std::string& path,
                    const std::set<const TRuleSymbol*>& matched) {
        // Every style some matched symbol points to counts as shown; all other styles of the range
        // are reported below.
        std::set<const TTokenAttributes*> shown;
        for (const TRuleSymbol* symbol : matched)
            shown.insert(symbol->Attributes);
        for (const std::unique_ptr<TTokenAttributes>& style : range.Styles()) {
            if (shown.contains(style.get()))
                continue;
            // When several groups share the style, the last one in KW order is taken as owner.
            const TKeywordGroup* owner = nullptr;
            for (const std::unique_ptr<TKeywordGroup>& group : range.KW())
                if (group->Attri == style.get())
                    owner = group.get();
            if (owner == nullptr)
                Report(path, "style " + Quoted(style->Name()) + " belongs to no group");
            else if (!owner->W.empty()) // an empty group is reported as such
                Report(path, "the style of group " + Quoted(owner->Name) +
                                 " is shown for no word: another listing decides each of them");
        }
    }

    /// Reports why `sub` can never be entered from `parent`, or which keyword
    /// of `parent` takes its opening text over; true when it can be entered.
    bool LintOpening(const TRuleRange& parent, const TRuleRange& sub, const std::string& path,
                     const std::set<const TRuleSymbol*>& matched) {
        // Each failed check returns at once, so only the first reason an opening fails is
        // reported.
        const std::string& text = sub.OpenSymbol().Text;
        if (text.empty()) {
            Report(path, "can never be entered: it has no opening text");
            return false;
        }
        // The lookup is done as the parent matches text, so the result is the symbol that actually
        // wins when the opening text appears there.
        const TRuleSymbol* const open = parent.FindSymbol(text);
        if (open == parent.CloseEntry()) {
            Report(path, "can never be entered: its opening text " + Quoted(text) +
                             " closes the range around it first");
            return false;
        }
        // The symbol leads into a different sub-range that has the same opening text.
        if (open->TargetRange != &sub) {
            Report(path, "can never be entered: the later range " +
                             Quoted(open->TargetRange->Name) + " has the same opening text " +
                             Quoted(text));
            return false;
        }
        if (!matched.contains(open)) {
            Report(path, "can never be entered: its opening text " + Quoted(text) +
                             " is displaced in the lookup by another text of the same letters");
            return false;
        }
        const std::string mapped = parent.TextMap(text);
        for (const std::unique_ptr<TKeywordGroup>& group : parent.KW())
            for (const std::string& word : group->W) {
                const std::string mappedWord = parent.TextMap(word);
                if (word == text)
                    Report(path, "its opening text " + Quoted(text) + " is also a word of group " +
                                     Quoted(group->Name) +
                                     ": it shows in that group's style and follows the word's end "
                                     "rule");
                else if (mappedWord == mapped)
                    Report(path, "word " + Quoted(word) + " of group " + Quoted(group->Name) +
                                     " is its opening text " + Quoted(text) +
                                     " in other letter case: only the opening is matched");
                else if (mappedWord.size() > mapped.size() && mappedWord.starts_with(mapped))
                    Report(path, "word " + Quoted(word) + " of group " + Quoted(group->Name) +
                                     " begins with its opening text " + Quoted(text) +
                                     ": where the word stands, the range is not entered");
            }
        // Keyword clashes are reported, but the range can still be entered, so its sub-ranges are
        // checked in turn.
        return true;
    }
};

} // namespace

// PrepareRules is called before the walk reads any range lookup table; the root's path is just its
// escaped name, and the root always counts as reachable.
std::vector<std::string> LintRules(TRuleHighlighter& highlighter) {
    highlighter.PrepareRules();
    TRuleLint lint;
    const TRuleRange& root = highlighter.RootRange();
    lint.LintRange(root, EscapeListingName(root.Name), true);
    return lint.Findings;
}

} // namespace quorvel
