// Lines of AVR assembler and the tokens the AVR rules give them, with colours.

#include "editor/core/line_walk.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Foreground colours of the rule set, in the 0x00BBGGRR layout.
constexpr TColor kBlack = 0;
constexpr TColor kMaroon = 128;
constexpr TColor kNavy = 8388608;
constexpr TColor kSteelBlue = 12615680;
constexpr TColor kGreen = 32768;
constexpr TColor kBlue = 16711680;
constexpr TColor kViolet = 16711808;
constexpr TColor kOrange = 33023;
constexpr TColor kPurple = 8388736;
constexpr TColor kDarkCyan = 8421440;
constexpr TColor kWhite = 16777215;

struct Token {
    std::string text;
    TColor fore;
    bool bold = false;

    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& token) {
    return out << '"' << token.text << "\" " << token.fore << (token.bold ? " bold" : "");
}

struct ExampleCase {
    const char* line;
    std::vector<Token> tokens;
};

void PrintTo(const ExampleCase& example, std::ostream* out) {
    *out << '"';
    for (const char* c = example.line; *c != '\0'; ++c)
        *out << (*c == '\t' ? "\\t" : std::string(1, *c));
    *out << '"';
}

class AvrExamples : public ::testing::TestWithParam<ExampleCase> {
protected:
    AvrExamples() { highlighter_.SetSyntax(AvrRuleMarkup()); }

    /// Scans one line from the root range, as every line of AVR text starts.
    std::vector<Token> Scan(std::string_view line) {
        std::vector<Token> tokens;
        const std::optional<TRangeState> after =
            ScanLine(highlighter_, FirstLineState(highlighter_), 0, line,
                     [&](const TWalkedToken<TRuleHighlighter>& token) {
                         const TTokenAttributes& style = *token.Style();
                         EXPECT_EQ(style.Background(), kWhite) << token.Text();
                         tokens.push_back({std::string(token.Text()), style.Foreground(),
                                           style.Style().Has(TFontStyle::fsBold)});
                     });
        // Every sub-range closes at the line end, so every line starts in the root.
        EXPECT_EQ(after, TRangeState{&highlighter_.RootRange()});
        return tokens;
    }

    TRuleHighlighter highlighter_;
};

TEST_P(AvrExamples, Tokens) {
    EXPECT_EQ(Scan(GetParam().line), GetParam().tokens);
}

const Token kBlank{" ", kBlack};
const Token kComma{",", kBlack};

INSTANTIATE_TEST_SUITE_P(
    AvrLines, AvrExamples,
    ::testing::Values(
        // Letter case is ignored, and the text keeps its case.
        ExampleCase{"LDI r16", {{"LDI", kViolet}, kBlank, {"r16", kDarkCyan}}},
        ExampleCase{"ldi R16", {{"ldi", kViolet}, kBlank, {"R16", kDarkCyan}}},
        ExampleCase{".EQU .equ", {{".EQU", kPurple}, kBlank, {".equ", kPurple}}},
        // r0 is no register of the list; r100 is one plain word.
        ExampleCase{"r0 r16 r32 r100",
                    {{"r0", kBlack},
                     kBlank,
                     {"r16", kDarkCyan},
                     kBlank,
                     {"r32", kDarkCyan},
                     kBlank,
                     {"r100", kBlack}}},
        // From "0x" on, the rest of the line, comment included, is a hex literal.
        ExampleCase{"ldi r16, 0xFF ; load",
                    {{"ldi", kViolet},
                     kBlank,
                     {"r16", kDarkCyan},
                     kComma,
                     kBlank,
                     {"0x", kSteelBlue},
                     {"FF", kSteelBlue},
                     {" ", kSteelBlue},
                     {";", kSteelBlue},
                     {" ", kSteelBlue},
                     {"load", kSteelBlue}}},
        ExampleCase{"out PORTB, 0B1010",
                    {{"out", kViolet},
                     kBlank,
                     {"PORTB", kBlack},
                     kComma,
                     kBlank,
                     {"0B", kSteelBlue},
                     {"1010", kSteelBlue}}},
        // ";" opens a comment at any token start, but not inside a word.
        ExampleCase{"nop ; wait",
                    {{"nop", kOrange}, kBlank, {";", kNavy}, {" ", kNavy}, {"wait", kNavy}}},
        ExampleCase{"nop;wait ldi r16",
                    {{"nop;wait", kBlack}, kBlank, {"ldi", kViolet}, kBlank, {"r16", kDarkCyan}}},
        ExampleCase{";add r16,r17",
                    {{";", kNavy},
                     {"add", kNavy},
                     {" ", kNavy},
                     {"r16", kNavy},
                     {",", kNavy},
                     {"r17", kNavy}}},
        // Numbers: a leading 0 is a plain character of its own.
        ExampleCase{"10 007 12ab 0",
                    {{"10", kMaroon},
                     kBlank,
                     {"0", kBlack},
                     {"0", kBlack},
                     {"7", kMaroon},
                     kBlank,
                     {"12ab", kBlack},
                     kBlank,
                     {"0", kBlack}}},
        // A constant line as the constant dialog appends it.
        ExampleCase{".equ TAKT = 0x8",
                    {{".equ", kPurple},
                     kBlank,
                     {"TAKT", kBlack},
                     kBlank,
                     {"=", kBlack},
                     kBlank,
                     {"0x", kSteelBlue},
                     {"8", kSteelBlue}}},
        // Pointer operands before a blank, a comma or the line end.
        ExampleCase{"st x+, r16",
                    {{"st", kViolet}, kBlank, {"x+", kViolet}, kComma, kBlank, {"r16", kDarkCyan}}},
        ExampleCase{"ld r0, -y",
                    {{"ld", kViolet}, kBlank, {"r0", kBlack}, kComma, kBlank, {"-y", kViolet}}},
        ExampleCase{"ldd r1,z+q",
                    {{"ldd", kViolet}, kBlank, {"r1", kDarkCyan}, kComma, {"z+q", kViolet}}},
        ExampleCase{"ld r1, x+1",
                    {{"ld", kViolet}, kBlank, {"r1", kDarkCyan}, kComma, kBlank, {"x+1", kBlack}}},
        // Every group in its colour; "+", "-", "." and "#" are no delimiters.
        ExampleCase{"\tadd r16,r17\tbrne loop",
                    {{"\t", kBlack},
                     {"add", kGreen, true},
                     kBlank,
                     {"r16", kDarkCyan},
                     kComma,
                     {"r17", kDarkCyan},
                     {"\t", kBlack},
                     {"brne", kBlue},
                     kBlank,
                     {"loop", kBlack}}},
        ExampleCase{"loop: sbi ddrb,3",
                    {{"loop", kBlack},
                     {":", kBlack},
                     kBlank,
                     {"sbi", kOrange},
                     kBlank,
                     {"ddrb", kDarkCyan},
                     kComma,
                     {"3", kMaroon}}},
        ExampleCase{"cpse cps cp+1 #cp",
                    {{"cpse", kBlue},
                     kBlank,
                     {"cps", kBlack},
                     kBlank,
                     {"cp+1", kBlack},
                     kBlank,
                     {"#cp", kBlack}}},
        // Brackets are delimiter tokens in the plain style.
        ExampleCase{"ldi r16,(1<<7)",
                    {{"ldi", kViolet},
                     kBlank,
                     {"r16", kDarkCyan},
                     kComma,
                     {"(", kBlack},
                     {"1", kMaroon},
                     {"<", kBlack},
                     {"<", kBlack},
                     {"7", kMaroon},
                     {")", kBlack}}},
        // An empty line is one empty token.
        ExampleCase{"", {{"", kBlack}}}));

} // namespace
} // namespace quorvel
