#pragma once

// The matching rules of the lookup entries, inline: the scanner calls them
// directly by entry kind, without an indirect call per token, and each
// virtual TryMatch forwards to the same code.

#include "rule_highlighter.h"
#include "symbol_lookup.h"

#include <cassert>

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

bool TSymbols::Match(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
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

bool TNumberSymbols::Match(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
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

bool TDefaultTermSymbols::Match(TRuleHighlighter& scanner, TRuleSymbol*& symbol) const {
    std::int32_t& run = Run(scanner);
    if (MappedLine(scanner)[run] != 0)
        ++run;
    symbol = Symbol.get();
    return true;
}

bool TDefaultSymbols::Match(TRuleHighlighter& scanner, TRuleSymbol*& /*symbol*/) const {
    ++Run(scanner);
    return false;
}

} // namespace quorvel
