#pragma once

#include "editor/core/char_set.h"
#include "rule_symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

class TRuleHighlighter;
class TRuleRange;

/// What a matcher works on: the mapped line (ending in NUL), the run position,
/// which it advances, and the current range, whose delimiters it tests.
struct TScanCursor {
    const unsigned char* Line;
    std::int32_t Run;
    const TRuleRange* Range;
};

/// The kind of a lookup entry, kept beside each range's table so that the
/// scanner dispatches on one byte instead of an indirect call.
enum class TEntryKind : std::uint8_t { ekPlain, ekDelimiter, ekNumber, ekSymbols };
struct TSymbolNode;

/// An entry of a range's 256-entry lookup table: decides what a token that
/// begins with the entry's character is. `TryMatch` starts at the scanner's run
/// position (the token's first character), advances it, and on success reports
/// the matched symbol. Every kind but a delimiter at the line's NUL advances
/// by at least one character.
class TAbstractSymbol {
public:
    TAbstractSymbol() = default;
    TAbstractSymbol(const TAbstractSymbol&) = delete;
    TAbstractSymbol& operator=(const TAbstractSymbol&) = delete;
    virtual ~TAbstractSymbol() = default;

    /// The line scan does not come through here: it dispatches on the range's
    /// `TEntryKind` and calls each kind's `Match` on its cursor, which spares an
    /// indirect call per token. This stays as the one way to match through an
    /// entry without knowing its kind, and holds the kinds to one signature.
    virtual bool TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const = 0;

protected:
    /// Runs `entry.Match` on the scanner's mapped line, run position and
    /// current range.
    template <class Entry>
    static bool MatchOnScanner(const Entry& entry, TRuleHighlighter& scanner, TRuleSymbol*& symbol);
};

/// The children of a tree node, in the order in which they were added.
class TSymbolList {
public:
    TSymbolList() = default;
    TSymbolList(const TSymbolList&) = delete;
    TSymbolList& operator=(const TSymbolList&) = delete;
    /// Destroys the nodes below without recursion: a tree is as deep as its
    /// longest text, and a rule file may hold a text of any length.
    ~TSymbolList();

    void Add(std::unique_ptr<TSymbolNode> node);
    /// The first node in list order whose `Ch` is `ch`, or none.
    TSymbolNode* Find(unsigned char ch) const;
    std::size_t Count() const { return nodes_.size(); }
    const TSymbolNode& operator[](std::size_t index) const { return *nodes_[index]; }

private:
    std::vector<std::unique_ptr<TSymbolNode>> nodes_;
};

/// A node of a character tree: the symbol whose text ends here, if any.
struct TSymbolNode {
    explicit TSymbolNode(unsigned char ch, std::uint8_t endRule = erNotGiven,
                         TRuleSymbol* symbol = nullptr)
        : Ch(ch), EndRule(endRule), Symbol(symbol) {}

    unsigned char Ch;
    std::uint8_t EndRule;
    TSymbolList Children;
    TRuleSymbol* Symbol;
};

/// The entry of a character that begins at least one symbol of the range: a
/// tree of the symbols' mapped texts. Once every path is added, `Pack` lays the
/// tree out in one vector, children next to each other in insertion order, and
/// the scanner walks that copy.
class TSymbols final : public TAbstractSymbol {
public:
    TSymbols(unsigned char ch, std::uint8_t endRule, TRuleSymbol* symbol);

    /// Enters the rest of a text (all but its first character) for `symbol`.
    void AddPath(std::string_view rest, TRuleSymbol* symbol, std::uint8_t endRule);
    /// The last node reached by following `text` from the root; never none.
    const TSymbolNode& FindNode(std::string_view text) const;
    const TSymbolNode& Root() const { return root_; }

    /// Builds the walked copy of the tree; call after the last `AddPath`.
    void Pack();

    /// Whether every token that starts in this packed tree is the whole word
    /// up to the next delimiter, in the style of the symbol whose path is that
    /// word (or the plain default), and leaves the range as it is: no path
    /// holds a delimiter, no symbol may be followed by anything, and none
    /// opens or closes a range.
    bool CutsWholeWords(const TCharSet& delimiters, const TRuleSymbol* closeEntry) const;
    /// Calls `visit` with the path and symbol of every packed node that
    /// carries a symbol; `first` is the mapped character that enters the tree.
    template <class Visit> void ForEachSymbolPath(unsigned char first, Visit visit) const {
        std::string path(1, static_cast<char>(first));
        VisitPaths(0, path, visit);
    }

    bool TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const override;
    /// `TryMatch` on a cursor, without the indirect call: the scanner's own
    /// dispatch by entry kind.
    inline bool Match(TScanCursor& cursor, TRuleSymbol*& symbol) const;

private:
    struct TPackedNode {
        unsigned char Ch;
        std::uint8_t EndRule;
        std::uint32_t FirstChild;
        std::uint32_t ChildCount;
        TRuleSymbol* Symbol;
    };
    static constexpr std::uint32_t kChildCompareWidth = 16;

    /// The index among `node`'s children of the one whose character is `c`;
    /// the child count when there is none.
    inline std::uint32_t ChildIndex(const TPackedNode& node, unsigned char c) const;

    template <class Visit>
    void VisitPaths(std::uint32_t index, std::string& path, Visit& visit) const {
        // Depth first with a stack of its own, in the order of a recursive
        // walk: a path is as long as the longest text of the range, without
        // limit. Each entry is a node and the path length in front of it.
        std::vector<std::pair<std::uint32_t, std::size_t>> pending{{index, path.size()}};
        while (!pending.empty()) {
            const auto [at, depth] = pending.back();
            pending.pop_back();
            const TPackedNode& node = packed_[at];
            path.resize(depth);
            if (at != index)
                path += static_cast<char>(node.Ch);
            if (node.Symbol != nullptr)
                visit(std::string_view(path), node.Symbol);
            for (std::uint32_t child = node.FirstChild + node.ChildCount; child > node.FirstChild;
                 --child)
                pending.emplace_back(child - 1, path.size());
        }
    }

    TSymbolNode root_;
    std::vector<TPackedNode> packed_;
    /// `Ch` of every packed node, in the same order, so that a node's children
    /// are compared with a character many at once.
    std::vector<unsigned char> childChars_;
};

/// The entry of a digit that begins no symbol and is no delimiter.
class TNumberSymbols final : public TAbstractSymbol {
public:
    explicit TNumberSymbols(std::unique_ptr<TRuleSymbol> symbol) : Symbol(std::move(symbol)) {}
    bool TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const override;
    /// `TryMatch` on a cursor, without the indirect call: the scanner's own
    /// dispatch by entry kind.
    inline bool Match(TScanCursor& cursor, TRuleSymbol*& symbol) const;

    const std::unique_ptr<TRuleSymbol> Symbol;
};

/// The entry of a delimiter that begins no symbol: a token of its own.
class TDefaultTermSymbols final : public TAbstractSymbol {
public:
    explicit TDefaultTermSymbols(std::unique_ptr<TRuleSymbol> symbol) : Symbol(std::move(symbol)) {}
    bool TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const override;
    /// `TryMatch` on a cursor, without the indirect call: the scanner's own
    /// dispatch by entry kind.
    inline bool Match(TScanCursor& cursor, TRuleSymbol*& symbol) const;

    const std::unique_ptr<TRuleSymbol> Symbol;
};

/// The entry of every other character: never matches, so the token becomes a
/// plain word up to the next delimiter.
class TDefaultSymbols final : public TAbstractSymbol {
public:
    explicit TDefaultSymbols(std::unique_ptr<TRuleSymbol> symbol) : Symbol(std::move(symbol)) {}
    bool TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const override;
    /// `TryMatch` on a cursor, without the indirect call: the scanner's own
    /// dispatch by entry kind.
    inline bool Match(TScanCursor& cursor, TRuleSymbol*& symbol) const;

    const std::unique_ptr<TRuleSymbol> Symbol;
};

} // namespace quorvel
