#pragma once

// The matching rules of the lookup entries, inline: the scanner calls them
// directly by entry kind, without an indirect call per token, and each
// virtual TryMatch runs the same code on the scanner's fields.

#include "rule_range.h"
#include "symbol_lookup.h"

#include <cassert>

namespace quorvel {

bool TSymbols::Match(TScanCursor& cursor, TRuleSymbol*& symbol) const {
    assert(!packed_.empty() && "TSymbols::Pack must follow the last AddPath");
    const unsigned char* const line = cursor.Line;
    std::int32_t p = cursor.Run;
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
        cursor.Run = p;
        return false;
    }
    if (missed)
        --p; // back onto the last character that matched
    if (line[p] != 0)
        ++p;
    cursor.Run = p;
    if (node->EndRule == erAnyTerm || cursor.Range->DelimiterChars.Contains(line[p])) {
        symbol = node->Symbol;
        return true;
    }
    return false;
}

bool TNumberSymbols::Match(TScanCursor& cursor, TRuleSymbol*& symbol) const {
    const unsigned char* const line = cursor.Line;
    std::int32_t p = cursor.Run + 1;
    while (line[p] >= '0' && line[p] <= '9')
        ++p;
    cursor.Run = p;
    if (cursor.Range->DelimiterChars.Contains(line[p])) {
        symbol = Symbol.get();
        return true;
    }
    return false;
}

bool TDefaultTermSymbols::Match(TScanCursor& cursor, TRuleSymbol*& symbol) const {
    if (cursor.Line[cursor.Run] != 0)
        ++cursor.Run;
    symbol = Symbol.get();
    return true;
}

bool TDefaultSymbols::Match(TScanCursor& cursor, TRuleSymbol*& /*symbol*/) const {
    ++cursor.Run;
    return false;
}

} // namespace quorvel
