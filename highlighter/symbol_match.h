#pragma once

// The matching rules of the lookup entries, inline: the scanner calls them
// directly by entry kind, without an indirect call per token, and each
// virtual TryMatch runs the same code on the scanner's fields.

#include "rule_range.h"
#include "symbol_lookup.h"

#include <bit>
#include <cassert>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel {

std::uint32_t TSymbols::ChildIndex(const TPackedNode& node, unsigned char c) const {
    const unsigned char* const chars = childChars_.data() + node.FirstChild;
#if defined(__SSE2__)
    // A whole level at once: no branch that depends on where the child sits.
    const __m128i key = _mm_set1_epi8(static_cast<char>(c));
    for (std::uint32_t base = 0; base < node.ChildCount; base += kChildCompareWidth) {
        const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + base));
        auto hits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, key)));
        const std::uint32_t left = node.ChildCount - base;
        if (left < kChildCompareWidth)
            hits &= (1U << left) - 1;
        if (hits != 0)
            return base + static_cast<std::uint32_t>(std::countr_zero(hits));
    }
    return node.ChildCount;
#else
    std::uint32_t index = 0;
    while (index < node.ChildCount && chars[index] != c)
        ++index;
    return index;
#endif
}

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
        const std::uint32_t index = ChildIndex(*node, line[p]);
        if (index == node->ChildCount) {
            missed = true;
            break;
        }
        node = nodes + node->FirstChild + index;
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
