// The coverage check of a scan: tokens handed out from the highlighter's own
// copy of the line are compared with the line in one go, other tokens one by
// one, and every fault is still found.
#include "editor/core/token_coverage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

struct TPiece {
    int start;
    int length;
    bool fromCopy; // taken from the copy, else from a buffer of its own
};

/// Runs the check over `line` with tokens cut from `copy` as `pieces` say.
std::string Check(const std::string& line, const std::string& copy,
                  const std::vector<TPiece>& pieces) {
    TTokenCoverage coverage;
    std::vector<std::string> own; // the separate buffers
    own.reserve(pieces.size());
    coverage.BeginLine(7, line);
    for (const TPiece& piece : pieces) {
        std::string_view text = std::string_view(copy).substr(
            static_cast<std::size_t>(piece.start), static_cast<std::size_t>(piece.length));
        if (!piece.fromCopy)
            text = own.emplace_back(text);
        coverage.Token(piece.start, text);
    }
    coverage.EndLine();
    return coverage.Ok() ? "ok" : coverage.Failure();
}

TEST(TokenCoverage, FindsEveryFaultWhereverTheTokensLie) {
    struct Case {
        const char* name;
        std::string line;
        std::string copy;
        std::vector<TPiece> pieces;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one copy", "ldi r16", "ldi r16", {{0, 3, true}, {3, 1, true}, {4, 3, true}}, "ok"},
        {"own buffers", "ldi r16", "ldi r16", {{0, 3, false}, {3, 4, false}}, "ok"},
        {"mixed", "ldi r16", "ldi r16", {{0, 3, true}, {3, 1, false}, {4, 3, true}}, "ok"},
        {"copy differs late",
         "ldi r16",
         "ldi r17",
         {{0, 3, true}, {3, 4, true}},
         "line 7: a token's text differs from the line at 6"},
        {"copy differs before a break",
         "ldi r16",
         "lda r16",
         {{0, 3, true}, {3, 4, false}},
         "line 7: a token's text differs from the line at 2"},
        {"own buffer differs",
         "ldi r16",
         "ldi r17",
         {{0, 3, true}, {3, 4, false}},
         "line 7: a token's text differs from the line at 3"},
        {"gap",
         "ldi r16",
         "ldi r16",
         {{0, 3, true}, {4, 3, true}},
         "line 7: a token starts at 4 where 3 was due"},
        {"short", "ldi r16", "ldi r16", {{0, 3, true}}, "line 7: the tokens end at 3 of 7"},
        {"past the end",
         "ldi",
         "ldi r16",
         {{0, 7, true}},
         "line 7: a token runs past the line end"},
        {"empty token", "ldi", "ldi", {{0, 0, true}, {0, 3, true}}, "line 7: an empty token at 0"},
        {"empty line", "", "", {{0, 0, true}}, "ok"},
        {"empty line twice",
         "",
         "",
         {{0, 0, true}, {0, 0, true}},
         "line 7: 2 tokens on an empty line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.line, c.copy, c.pieces), c.expected) << c.name;
}

} // namespace
} // namespace quorvel
