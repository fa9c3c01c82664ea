#include "symbol_lookup.h"

#include "rule_highlighter.h"

#include <cassert>
#include <deque>

namespace quorvel {

const unsigned char* TAbstractSymbol::MappedLine(const TRuleHighlighter& scanner) {
    return reinterpret_cast<const unsigned char*>(scanner.mappedLine_.data());
}

std::int32_t& TAbstractSymbol::Run(TRuleHighlighter& scanner) {
    return scanner.run_;
}

const TCharSet& TAbstractSymbol::Delimiters(const TRuleHighlighter& scanner) {
    return scanner.currentRange_->DelimiterChars;
}

void TSymbolList::Add(std::unique_ptr<TSymbolNode> node) {
    nodes_.push_back(std::move(node));
}

TSymbolNode* TSymbolList::Find(unsigned char ch) const {
    for (const std::unique_ptr<TSymbolNode>& node : nodes_)
        if (node->Ch == ch)
            return node.get();
    return nullptr;
}

TSymbols::TSymbols(unsigned char ch, std::uint8_t endRule, TRuleSymbol* symbol)
    : root_(ch, endRule, symbol) {}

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
    packed_.clear();
}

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
    for (std::size_t index = 0; !pending.empty(); ++index) {
        const TSymbolNode& node = *pending.front();
        pending.pop_front();
        packed_[index].FirstChild = static_cast<std::uint32_t>(packed_.size());
        packed_[index].ChildCount = static_cast<std::uint32_t>(node.Children.Count());
        for (std::size_t i = 0; i < node.Children.Count(); ++i) {
            const TSymbolNode& child = node.Children[i];
            packed_.push_back({child.Ch, child.EndRule, 0, 0, child.Symbol});
            pending.push_back(&child);
        }
    }
}

bool TSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    assert(!packed_.empty() && "TSymbols::Pack must follow the last AddPath");
    const unsigned char* const line = MappedLine(scanner);
    std::int32_t p = Run(scanner);
    const TPackedNode* const nodes = packed_.data();
    const TPackedNode* node = nodes;
    // The walk follows the input as deep as the tree allows; the node where it
    // stops decides alone, a shorter symbol on the way is never taken instead.
    bool missed = false;
    while (node->ChildCount != 0 && line[p] != 0) {
        ++p;
        const unsigned char c = line[p];
        const TPackedNode* child = nodes + node->FirstChild;
        const TPackedNode* const end = child + node->ChildCount;
        while (child != end && child->Ch != c)
            ++child;
        if (child == end) {
            missed = true;
            break;
        }
        node = child;
    }
    if (node->Symbol == nullptr) {
        Run(scanner) = p;
        return false;
    }
    if (missed)
        --p; // back onto the last character that matched
    if (line[p] != 0)
        ++p;
    Run(scanner) = p;
    if (node->EndRule == erAnyTerm || Delimiters(scanner).Contains(line[p])) {
        symbol = node->Symbol;
        return true;
    }
    return false;
}

bool TNumberSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    const unsigned char* const line = MappedLine(scanner);
    std::int32_t p = Run(scanner) + 1;
    while (line[p] >= '0' && line[p] <= '9')
        ++p;
    Run(scanner) = p;
    if (Delimiters(scanner).Contains(line[p])) {
        symbol = Symbol.get();
        return true;
    }
    return false;
}

bool TDefaultTermSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    std::int32_t& run = Run(scanner);
    if (MappedLine(scanner)[run] != 0)
        ++run;
    symbol = Symbol.get();
    return true;
}

bool TDefaultSymbols::TryMatch(TRuleHighlighter& scanner, TRuleSymbol*& /*symbol*/) const {
    ++Run(scanner);
    return false;
}

} // namespace quorvel
