/*
 * Tests how raw file bytes are cut into lines: CR, LF, a CR LF pair and NUL each end a line, a
 * final break adds no empty line, and the reported break style follows which of CR and LF
 * appeared. SplitLines is checked against fixed cases, and CutLines against CutByteByByte, a
 * one-byte-at-a-time reference, on random input. Both ways of building the 64-bit break mask of a
 * block are checked against a mask computed directly.
 */
#include "editor/core/line_breaks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
    TLineBreakStyle style;
};

std::vector<std::string> Split(std::string_view bytes, TLineBreakStyle* style) {
    std::vector<std::string> lines;
    *style = SplitLines(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(SplitLines, FollowsTheFileRules) {
    using S = TLineBreakStyle;
    // Style is Lf or Cr only when that byte alone ended lines; mixed breaks and text with no CR or
    // LF, NUL-only included, report CrLf.
    const std::vector<SplitCase> cases = {
        {"", {}, S::CrLf},
        {"x\ny", {"x", "y"}, S::Lf},
        {"x\r", {"x"}, S::Cr},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}, S::CrLf},
        {"no break", {"no break"}, S::CrLf},
        {"\r\r\n", {"", ""}, S::CrLf},
        {"a\rb\nc", {"a", "b", "c"}, S::CrLf},
        {std::string("a\0b\0", 4), {"a", "b"}, S::CrLf},
        {std::string("\0", 1), {""}, S::CrLf},
        {"\n\n", {"", ""}, S::Lf},
        // Past the eight-byte fast path, with breaks on either side of a word boundary.
        {"0123456789abcdef\n0123456\r", {"0123456789abcdef", "0123456"}, S::CrLf},
        {"\t\x01\x7f\xff long line of text\n", {"\t\x01\x7f\xff long line of text"}, S::Lf},
    };
    for (const SplitCase& c : cases) {
        TLineBreakStyle style{};
        EXPECT_EQ(Split(c.bytes, &style), c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(style, c.style) << testing::PrintToString(c.bytes);
    }
}

TEST(SplitLines, EveryByteOtherThanBreaksStaysInItsLine) {
    std::string bytes;
    for (int code = 1; code < 256; ++code)
        if (code != '\n' && code != '\r')
            bytes.push_back(static_cast<char>(code));
    TLineBreakStyle style{};
    const std::vector<std::string> lines = Split(bytes + "\n" + bytes + "\n", &style);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], bytes);
    EXPECT_EQ(lines[1], bytes);
    EXPECT_EQ(style, TLineBreakStyle::Lf);
}

/// The file rules, one byte at a time: what the fast cutting must match.
std::vector<std::string> CutByteByByte(std::string_view bytes, TBreaksSeen* seen) {
    std::vector<std::string> lines;
    std::string line;
    // open is true while the current line holds bytes not yet emitted, so text ending in a break
    // adds no empty last line, while "ab" still yields one line.
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n' && c != '\0') {
            line += c;
            open = true;
            continue;
        }
        // Every break byte ends the current line, even an empty one, so two breaks in a row give
        // an empty line; NUL sets neither flag.
        lines.push_back(std::exchange(line, {}));
        open = false;
        seen->cr = seen->cr || c == '\r';
        seen->lf = seen->lf || c == '\n';
        // A CR directly followed by LF is one break, which also counts as seeing LF; skipping the
        // LF keeps it from ending a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            seen->lf = true;
            ++i;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

TEST(SplitLines, RandomBytesAcrossTheBlockBoundariesCutAsByteByByte) {
    // Mostly breaks, so that CR LF pairs and empty lines straddle the
    // boundaries of the 64-byte blocks in every way.
    std::mt19937 random(64);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0', '\t', '\xff'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 300, ' ');
        // breakOdds, from 2 to 21, sets how dense the breaks are; besides the forced breaks, the
        // general draw from all seven characters can also yield one.
        const unsigned breakOdds = 2 + random() % 20;
        for (char& c : bytes)
            c = random() % breakOdds == 0 ? alphabet[2 + random() % 3] : alphabet[random() % 7];
        TBreaksSeen expected;
        const std::vector<std::string> expectedLines = CutByteByByte(bytes, &expected);
        std::vector<std::string> lines;
        const TBreaksSeen seen =
            CutLines(bytes, [&](std::string_view l) { lines.emplace_back(l); });
        ASSERT_EQ(lines, expectedLines) << testing::PrintToString(bytes);
        ASSERT_EQ(seen.cr, expected.cr);
        ASSERT_EQ(seen.lf, expected.lf);
    }
}

TEST(SplitLines, BreakMasksMarkExactlyTheBreakBytes) {
    // Both ways of finding the breaks, the portable one included, which the
    // vector unit of this processor may leave unused.
    std::mt19937 random(8);
    for (int round = 0; round < 2000; ++round) {
        char block[64];
        std::uint64_t expected = 0;
        for (int i = 0; i < 64; ++i) {
            // About one byte in four comes from a short list that holds the three break bytes
            // among others, so breaks are frequent; the rest are drawn uniformly from all 256
            // values.
            block[i] = static_cast<char>(random() % 4 == 0 ? "\r\n\0\x0b\x8d\x80"[random() % 6]
                                                           : random() % 256);
            if (block[i] == '\r' || block[i] == '\n' || block[i] == '\0')
                expected |= std::uint64_t{1} << i;
        }
        ASSERT_EQ(detail::BreakMaskByWords(block), expected);
        ASSERT_EQ(detail::BreakMask(block), expected);
    }
}

} // namespace
} // namespace quorvel
