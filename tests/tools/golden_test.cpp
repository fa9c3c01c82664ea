// The golden highlighting files: AVR sources written to use every token kind,
// range and rule of the AVR set, each beside the `quorvel-highlight tokens`
// listing it must give. A deliberate change of the highlighting is taken over
// with scripts/update-golden.sh.

#include "editor/core/file_bytes.h"
#include "editor/core/text_walk.h"
#include "highlighter/rule_highlighter.h"
#include "listing_text.h"
#include "rules/avr_rules.h"
#include "token_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> GoldenSources() {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(QUORVEL_GOLDEN_DIR))
        if (entry.path().extension() == ".asm")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    return sources;
}

/// What the tool's `tokens` command writes for `text` with the AVR rules.
std::string TokenListing(std::string_view text) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* const stream = open_memstream(&data, &size);
    if (stream == nullptr)
        throw std::runtime_error("no memory stream");
    {
        TOutputSink out(stream);
        TRuleHighlighter highlighter;
        highlighter.SetSyntax(AvrRuleMarkup());
        WriteTokenListing(highlighter, text, out);
    }
    std::fclose(stream); // settles `data` and `size`
    const std::unique_ptr<char, decltype(&std::free)> owned(data, &std::free);
    return std::string(data, size);
}

std::vector<std::string> ListingLines(const std::string& listing) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        lines.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Empty when the listings agree, else where they first differ.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = ListingLines(expected);
    const std::vector<std::string> got = ListingLines(actual);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string wanted = i < want.size() ? want[i] : "(end of listing)";
        const std::string gotten = i < got.size() ? got[i] : "(end of listing)";
        if (wanted != gotten)
            return "listing line " + std::to_string(i + 1) + ": expected \"" + wanted +
                   "\", got \"" + gotten + "\"";
    }
    return {};
}

TEST(GoldenHighlighting, EachSourceGivesItsListing) {
    const std::vector<fs::path> sources = GoldenSources();
    ASSERT_FALSE(sources.empty()) << "no golden sources in " << QUORVEL_GOLDEN_DIR;
    for (const fs::path& source : sources) {
        fs::path expectedFile = source;
        expectedFile.replace_extension(".tokens");
        fs::path newFile = expectedFile;
        newFile += ".new";
        const std::string actual = TokenListing(ReadFileBytes(source.string()));
        // A source without its listing yet gets one to look at and take over.
        const std::string expected =
            fs::exists(expectedFile) ? ReadFileBytes(expectedFile.string()) : std::string();
        const std::string difference = FirstDifference(expected, actual);
        if (difference.empty()) {
            fs::remove(newFile);
            continue;
        }
        std::ofstream(newFile, std::ios::binary) << actual;
        ADD_FAILURE() << source.filename().string() << ", " << difference
                      << "\nThe listing made now is in " << newFile.string()
                      << "; if the change is meant, run scripts/update-golden.sh.";
    }
}

/// The tokens of each line in listing form, and the state each line starts in.
class TLineRecorder {
public:
    void BeginLine(std::int32_t /*index*/, std::string_view /*line*/, TRangeState state) {
        starts.push_back(state);
        tokens.emplace_back();
    }
    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        tokens.back() += std::to_string(start) + ' ' + std::to_string(text.size()) + ' ' +
                         StyleFields(style) + '\n';
    }
    void EndLine() {}

    std::vector<TRangeState> starts;
    std::vector<std::string> tokens;
};

TEST(GoldenHighlighting, EachLineScannedAloneGivesTheTokensOfTheWholeFileScan) {
    for (const fs::path& source : GoldenSources()) {
        SCOPED_TRACE(source.filename().string());
        const std::string text = ReadFileBytes(source.string());
        TRuleHighlighter highlighter;
        highlighter.SetSyntax(AvrRuleMarkup());
        TLineRecorder whole;
        const TRangeState end = ScanText(highlighter, text, whole);

        // As the editor repaints one line: its stored state, then that line.
        std::size_t index = 0;
        SplitLines(text, [&](std::string_view line) {
            TLineRecorder alone;
            alone.BeginLine(0, line, whole.starts[index]);
            const std::optional<TRangeState> after =
                ScanLine(highlighter, whole.starts[index], static_cast<std::int32_t>(index), line,
                         [&](const TWalkedToken<TRuleHighlighter>& token) {
                             alone.Token(token.Start(), token.Text(), token.Style());
                         });
            EXPECT_EQ(alone.tokens[0], whole.tokens[index]) << "line " << index;
            const TRangeState next =
                index + 1 < whole.starts.size() ? whole.starts[index + 1] : end;
            EXPECT_EQ(after, next) << "state after line " << index;
            ++index;
        });
        EXPECT_EQ(index, whole.starts.size());
    }
}

/// `text` with every line break (CR LF, lone CR, lone LF, NUL) replaced by `lineBreak`.
std::string WithLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string converted;
    SplitLines(text, [&](std::string_view line) {
        converted += line;
        converted += lineBreak;
    });
    return converted;
}

TEST(GoldenHighlighting, LineBreakStyleChangesNoToken) {
    for (const fs::path& source : GoldenSources()) {
        SCOPED_TRACE(source.filename().string());
        const std::string text = ReadFileBytes(source.string());
        const std::string listing = TokenListing(text);
        for (const std::string_view lineBreak : {"\n", "\r\n", "\r"}) {
            const std::string converted = WithLineBreaks(text, lineBreak);
            EXPECT_EQ(FirstDifference(listing, TokenListing(converted)), "")
                << "with line breaks " << testing::PrintToString(std::string(lineBreak));
        }
    }
}

} // namespace
} // namespace quorvel
