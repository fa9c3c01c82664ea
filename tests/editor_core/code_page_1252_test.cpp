/*
 * Checks the conversion between Windows code page 1252 bytes and Unicode in both directions, and
 * from code page 1252 text to UTF-8.
 */
#include "editor/core/code_page_1252.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(CodePage1252, EveryByteSurvivesTheRoundTripThroughUnicode) {
    for (unsigned code = 0; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(byte)), byte) << code;
    }
}

TEST(CodePage1252, MapsTheWindowsRangeAndRejectsWhatItCannotHold) {
    // 0x80 to 0x9F is where code page 1252 differs from Latin-1, while 0xE4 is the same in both.
    EXPECT_EQ(Cp1252ToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode(0x9F), u'\u0178');
    EXPECT_EQ(Cp1252ToUnicode(0xE4), u'\u00E4');
    EXPECT_EQ(UnicodeToCp1252(U'\u2014'), 0x97);
    // A character the code page cannot hold gives nullopt, whether it lies inside the basic plane
    // or beyond it.
    EXPECT_EQ(UnicodeToCp1252(U'\u0100'), std::nullopt);
    EXPECT_EQ(UnicodeToCp1252(U'\U0001F600'), std::nullopt);
    EXPECT_EQ(Cp1252ToUtf8("a\xE4\x80"), "a\xC3\xA4\xE2\x82\xAC");
}

} // namespace
} // namespace quorvel
