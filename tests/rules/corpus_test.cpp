// Every file of the AVR corpus highlighted as the editor does: no failure, and
// the tokens of every line cover it exactly.

#include "editor/core/file_bytes.h"
#include "editor/core/text_walk.h"
#include "editor/core/token_coverage.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "tests/support/shared_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {
namespace {

/// Checks the coverage of every line, and that every line starts in the root
/// range: each range of the AVR rules closes at the end of its line.
class TCorpusCheck {
public:
    explicit TCorpusCheck(const TRuleHighlighter& highlighter) : root_(&highlighter.RootRange()) {}

    void BeginLine(std::int32_t index, std::string_view line, TRangeState state) {
        coverage_.BeginLine(index, line);
        if (state != root_ && outsideRoot_ < 0)
            outsideRoot_ = index;
        ++lines_;
    }
    void Token(std::int32_t start, std::string_view text, const TTokenAttributes* style) {
        coverage_.Token(start, text);
        if (style == nullptr)
            ++unstyled_;
    }
    void EndLine() { coverage_.EndLine(); }

    const TTokenCoverage& Coverage() const { return coverage_; }
    std::int32_t FirstLineOutsideRoot() const { return outsideRoot_; }
    int Unstyled() const { return unstyled_; }
    int Lines() const { return lines_; }

private:
    TRangeState root_;
    TTokenCoverage coverage_;
    std::int32_t outsideRoot_ = -1;
    int unstyled_ = 0;
    int lines_ = 0;
};

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_CORPUS_DIR))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AvrCorpus, EveryFileScansAndTokensCoverEachLine) {
    if (const std::string missing = testing::MissingSharedFile(QUORVEL_CORPUS_DIR, "corpus");
        !missing.empty())
        GTEST_SKIP() << missing;
    const std::vector<std::filesystem::path> files = CorpusFiles();
    ASSERT_FALSE(files.empty()) << "no corpus in " << QUORVEL_CORPUS_DIR;
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    int lines = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TCorpusCheck check(highlighter);
        const TRangeState end = ScanText(highlighter, ReadFileBytes(file), check);
        EXPECT_TRUE(check.Coverage().Ok()) << check.Coverage().Failure();
        EXPECT_EQ(check.FirstLineOutsideRoot(), -1);
        EXPECT_EQ(end, TRangeState{&highlighter.RootRange()});
        EXPECT_EQ(check.Unstyled(), 0);
        lines += check.Lines();
    }
    // The corpus is real code of some size, not a handful of lines.
    EXPECT_GT(lines, 10000);
}

} // namespace
} // namespace quorvel
