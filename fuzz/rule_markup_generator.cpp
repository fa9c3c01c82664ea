/*
 * Builds well-formed rule markup from the fuzzer's bytes. GenerateRuleMarkup wraps one root range
 * in a Highlighter element. RangeBlock writes, in a fixed order, the range's quoted name, its Def
 * and Num styles, its opening and closing texts, optional delimiters, four flags, keyword groups
 * and sub-ranges, recursing until kMaxDepth. Every value and name goes through EncodeEntities, so
 * the markup stays readable whatever characters ShortText draws.
 */
#include "rule_markup_generator.h"

#include "highlighter/markup_values.h"

#include <cstdint>
#include <string_view>

namespace quorvel {
namespace {

// Letters, digits, delimiters, blank, tab and markup characters such as & < > and the quote, so
// that texts often share prefixes or need entities.
constexpr std::string_view kAlphabet = "abAB019x;,.+- \t_&<>\"\\";
// Sub-ranges are drawn only while depth is below this, so with the root at depth 0 the tree has at
// most four levels.
constexpr int kMaxDepth = 3;

/// A short text; now and then a raw byte, never NUL (it ends markup) or CR
/// (not allowed in a value).
std::string ShortText(FuzzedDataProvider& data, std::size_t maxLength) {
    std::string text;
    // A length of 0 gives an empty text, which is still written as an empty element.
    const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    for (std::size_t i = 0; i < length; ++i) {
        // One character in eight is a raw byte. Once the provider's bytes are used up, this draw
        // yields 0 and the raw byte 0, which becomes 'z'.
        if (data.ConsumeIntegralInRange<int>(0, 7) == 0) {
            const auto byte = data.ConsumeIntegral<std::uint8_t>();
            // NUL would end the reader's text and CR ends a value, so both become 'z'.
            text += static_cast<char>(byte == 0 || byte == '\r' ? 'z' : byte);
        } else {
            text += kAlphabet[data.ConsumeIntegralInRange<std::size_t>(0, kAlphabet.size() - 1)];
        }
    }
    return text;
}

// One element per line: the reader fails on a CR before a value's closing tag, but a line feed
// between elements means nothing to it.
void Value(std::string& out, std::string_view tag, std::string_view value) {
    out += "<" + std::string(tag) + ">" + markup::EncodeEntities(value) + "</" + std::string(tag) +
           ">\n";
}

void Flag(FuzzedDataProvider& data, std::string& out, std::string_view tag) {
    // Left out now and then, so that the range keeps its default.
    const int choice = data.ConsumeIntegralInRange<int>(0, 2);
    // Choice 2 writes nothing, so about a third of the flags are left out.
    if (choice < 2)
        Value(out, tag, choice == 0 ? "True" : "False");
}

void StyleBlock(FuzzedDataProvider& data, std::string& out, std::string_view tag) {
    out += "<" + std::string(tag) + ">\n";
    // Colours are drawn from -1 to 300, so they include a negative value and some above 255.
    Value(out, "Back", std::to_string(data.ConsumeIntegralInRange<int>(-1, 300)));
    Value(out, "Fore", std::to_string(data.ConsumeIntegralInRange<int>(-1, 300)));
    std::string style;
    // The style text is any subset of these four letters in this order, possibly empty.
    for (const char letter : std::string_view("BIUS"))
        if (data.ConsumeBool())
            style += letter;
    Value(out, "Style", style);
    out += "</" + std::string(tag) + ">\n";
}

void RangeBlock(FuzzedDataProvider& data, std::string& out, int depth) {
    // The name sits inside a quoted attribute; encoding keeps a quote in the name from ending it
    // early.
    out += "<Range Name=\"" + markup::EncodeEntities(ShortText(data, 3)) + "\">\n";
    StyleBlock(data, out, "Def");
    StyleBlock(data, out, "Num");
    Value(out, "OpenSymbol", ShortText(data, 3));
    Value(out, "CloseSymbol", ShortText(data, 3));
    if (data.ConsumeBool())
        Value(out, "DelimiterChars", ShortText(data, 8));
    Flag(data, out, "AnyTerm");
    Flag(data, out, "CloseOnTerm");
    Flag(data, out, "CloseOnEol");
    Flag(data, out, "CaseSensitive");
    // Up to three keyword groups, each with up to six words of at most four characters; duplicates
    // are possible.
    const int groups = data.ConsumeIntegralInRange<int>(0, 3);
    for (int g = 0; g < groups; ++g) {
        out += "<KW Name=\"" + markup::EncodeEntities(ShortText(data, 3)) + "\">\n";
        StyleBlock(data, out, "Attri");
        const int words = data.ConsumeIntegralInRange<int>(0, 6);
        for (int w = 0; w < words; ++w)
            Value(out, "W", ShortText(data, 4));
        out += "</KW>\n";
    }
    // At kMaxDepth no count is drawn, which ends the recursion.
    const int subRanges = depth < kMaxDepth ? data.ConsumeIntegralInRange<int>(0, 3) : 0;
    for (int r = 0; r < subRanges; ++r)
        RangeBlock(data, out, depth + 1);
    out += "</Range>\n";
}

} // namespace

// No Info element is written, only the root range.
std::string GenerateRuleMarkup(FuzzedDataProvider& data) {
    std::string markup = "<Highlighter>\n";
    RangeBlock(data, markup, 0);
    markup += "</Highlighter>\n";
    return markup;
}

} // namespace quorvel
