// The tool refuses a text whose lines or columns its 32-bit counts would get
// wrong. The real limit needs a file of 2 GB; a small limit shows the same
// rule, with NUL bytes, which break lines as the editor's loading does.
#include "editor/core/file_bytes.h"
#include "text_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(TextLimits, RefusesMoreLinesOrLongerLinesThanItCanCount) {
    const struct {
        std::string text;
        const char* refusal; // empty when the text is accepted
    } cases[] = {
        {std::string(4, '\0'), ""},
        {std::string(5, '\0'), "cannot highlight t.asm: more than 4 lines"},
        {"a\r\nb\rc\nd\n", ""},
        {"a\r\nb\rc\nd\ne", "cannot highlight t.asm: more than 4 lines"},
        {"abcd\nefgh", ""},
        {"abcde", "cannot highlight t.asm: a line longer than 4 bytes"},
    };
    for (const auto& [text, refusal] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        try {
            RefuseTextBeyondLimit(text, "t.asm", 4);
            EXPECT_STREQ(refusal, "");
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), refusal);
        }
    }
}

} // namespace
} // namespace quorvel
