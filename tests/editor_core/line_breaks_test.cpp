#include "core/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
} // namespace quorvel
