/*
 * Builds and walks the character trees that decide which symbol a token starting with a given
 * character is. A TSymbols tree grows through AddPath, one node per mapped character below its
 * root. Pack then copies it breadth first into a flat vector, plus a parallel byte array of node
 * characters that the inline Match scans. AddPath empties that copy, so Pack must run again after
 * any later AddPath before matching. CutsWholeWords inspects the packed copy, and every TryMatch
 * override goes through MatchOnScanner, which builds a cursor from the scanner's fields and writes
 * the advanced position back.
 */
#include "symbol_lookup.h"

#include "rule_highlighter.h"
#include "symbol_match.h"

#include <deque>

namespace quorvel {

TSymbolList::~TSymbolList() {
    // Moving the vector out leaves nodes_ empty, so this loop owns every node and the member's own
    // destruction afterwards has nothing left to free.
    std::vector<std::unique_ptr<TSymbolNode>> pending = std::move(nodes_);
    while (!pending.empty()) {
        const std::unique_ptr<TSymbolNode> node = std::move(pending.back());
        pending.pop_back();
        // Its children are taken over first, so that destroying it goes no deeper.
        for (std::unique_ptr<TSymbolNode>& child : node->Children.nodes_)
            pending.push_back(std::move(child));
        // With its list emptied, the node's own TSymbolList destructor finds nothing when the node
        // is freed at the end of this iteration, so the work stays one level deep.
        node->Children.nodes_.clear();
    }
}

void TSymbolList::Add(std::unique_ptr<TSymbolNode> node) {
    nodes_.push_back(std::move(node));
}

// A linear scan; AddPath reuses an existing child before adding one, so a list never holds two
// nodes with the same character.
TSymbolNode* TSymbolList::Find(unsigned char ch) const {
    for (const std::unique_ptr<TSymbolNode>& node : nodes_)
        if (node->Ch == ch)
            return node.get();
    return nullptr;
}

TSymbols::TSymbols(unsigned char ch, std::uint8_t endRule, TRuleSymbol* symbol)
    : root_(ch, endRule, symbol) {}

// Example: with root 'a', adding "nd" creates 'n' and then 'd' below it; a later "n" for the
// symbol "an" reuses 'n' and only marks it.
void TSymbols::AddPath(std::string_view rest, TRuleSymbol* symbol, std::uint8_t endRule) {
    TSymbolNode* node = &root_;
    for (const char c : rest) {
        const auto ch = static_cast<unsigned char>(c);
        TSymbolNode* child = node->Children.Find(ch);
        if (child == nullptr) {
            auto created = std::make_unique<TSymbolNode>(ch);
            child = created.get();
            node->Children.Add(std::move(created));
        }
        node = child;
    }
    // A later symbol with the same mapped text takes the path over.
    node->EndRule = endRule;
    node->Symbol = symbol;
    // The packed copy no longer matches the tree, and Match's assert fails until Pack is called
    // again.
    packed_.clear();
}

// Stops at the first character without a child, so an empty text or a miss on the first character
// returns the root.
const TSymbolNode& TSymbols::FindNode(std::string_view text) const {
    const TSymbolNode* node = &root_;
    for (const char c : text) {
        const TSymbolNode* child = node->Children.Find(static_cast<unsigned char>(c));
        if (child == nullptr)
            break;
        node = child;
    }
    return *node;
}

void TSymbols::Pack() {
    // Breadth first: a node's children get consecutive slots, in list order, so
    // that the walk scans each level of the tree as one run of memory.
    packed_.clear();
    std::deque<const TSymbolNode*> pending{&root_};
    packed_.push_back({root_.Ch, root_.EndRule, 0, 0, root_.Symbol});
    // Each node enters packed_ and pending together, so the front of pending is always the node at
    // packed_[index].
    for (std::size_t index = 0; !pending.empty(); ++index) {
        const TSymbolNode& node = *pending.front();
        pending.pop_front();
        // Its children are appended right after the current end. Example: a root with children 'n'
        // and 'r' gets FirstChild 1 and ChildCount 2, and they take slots 1 and 2.
        packed_[index].FirstChild = static_cast<std::uint32_t>(packed_.size());
        packed_[index].ChildCount = static_cast<std::uint32_t>(node.Children.Count());
        for (std::size_t i = 0; i < node.Children.Count(); ++i) {
            const TSymbolNode& child = node.Children[i];
            packed_.push_back({child.Ch, child.EndRule, 0, 0, child.Symbol});
            pending.push_back(&child);
        }
    }
    // Behind the last node, room for one full vector compare.
    childChars_.assign(packed_.size() + kChildCompareWidth, 0);
    for (std::size_t index = 0; index < packed_.size(); ++index)
        childChars_[index] = packed_[index].Ch;
}

bool TSymbols::CutsWholeWords(const TCharSet& delimiters, const TRuleSymbol* closeEntry) const {
    for (std::size_t index = 0; index < packed_.size(); ++index) {
        const TPackedNode& node = packed_[index];
        // The root's character is the token's first, which decides elsewhere.
        if (index != 0 && delimiters.Contains(node.Ch))
            return false;
        if (node.Symbol != nullptr &&
            (node.EndRule == erAnyTerm || node.Symbol->TargetRange != nullptr ||
             node.Symbol == closeEntry))
            return false;
    }
    // Before Pack, packed_ is empty and the answer is no.
    return !packed_.empty();
}

template <class Entry>
bool TAbstractSymbol::MatchOnScanner(const Entry& entry, TRuleHighlighter& scanner,
                                     TRuleSymbol*& symbol) {
    // Run is an index into the mapped line, taken relative to mapBase_, and it is turned back into
    // a token end by adding mapBase_.
    TScanCursor cursor{reinterpret_cast<const unsigned char*>(scanner.mapped_.data()),
                       scanner.token_->End - scanner.mapBase_, scanner.currentRange_};
    const bool matched = entry.Match(cursor, symbol);
    scanner.token_->End = scanner.mapBase_ + cursor.Run;
    return matched;
}

bool TSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    return MatchOnScanner(*this, scanner, symbol);
}

bool TNumberSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    return MatchOnScanner(*this, scanner, symbol);
}

bool TDefaultTermSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    return MatchOnScanner(*this, scanner, symbol);
}

bool TDefaultSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    return MatchOnScanner(*this, scanner, symbol);
}

} // namespace quorvel
