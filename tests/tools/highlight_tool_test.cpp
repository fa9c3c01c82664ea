// quorvel-highlight run as a program: its outputs byte for byte, and its exit
// codes and messages.

#include "editor/core/file_bytes.h"
#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// code stays -1 when the tool did not exit normally, for example when a signal ended it.
struct TRunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Wraps the text in single quotes for the shell, and writes each quote inside as '\'' (close,
// escaped quote, reopen). So it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted(1, '\'');
    for (const char c : text) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

// Splits at LF only, so a CR stays at the end of its line, and a final LF adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class HighlightTool : public ::testing::Test {
protected:
    // Each test gets its own folder, named by the process id and the test name, so tests running
    // at the same time do not share files.
    HighlightTool() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-highlight-test-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears anything left by an earlier run with the same process id and test name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~HighlightTool() override { std::filesystem::remove_all(dir_); }

    // Binary mode writes the bytes unchanged, CR and NUL included; the full path is returned for
    // use as an argument.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    /// Runs the tool with `args`; its standard output goes to `stdoutPath`
    /// when one is given.
    TRunResult Run(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
        // When the caller names the output path, for example /dev/full, the output is not read
        // back.
        const std::string out = stdoutPath.empty() ? (dir_ / "stdout").string() : stdoutPath;
        const std::string err = (dir_ / "stderr").string();
        std::string command = ShellQuoted(QUORVEL_HIGHLIGHT_TOOL);
        for (const std::string& arg : args)
            command.append(" ").append(ShellQuoted(arg));
        command.append(" >").append(ShellQuoted(out));
        // Standard input comes from /dev/null, so the tool never waits on a terminal.
        command.append(" 2>").append(ShellQuoted(err)).append(" </dev/null");
        const int status = std::system(command.c_str());
        TRunResult result;
        // Only a normal exit gives a code; WEXITSTATUS decodes the status that std::system
        // returns.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (stdoutPath.empty())
            result.out = ReadFileBytes(out);
        result.err = ReadFileBytes(err);
        return result;
    }

    std::filesystem::path dir_;
};

// The listing gives a header per line with the range it starts in, then a row per token: its byte
// start, its length and its style fields, ending with the range after the last line. Here 0x1F
// comes out as "0x" at 7 and "1F" at 9. The empty line still gets one token of length 0, and the
// final LF adds no fourth line.
TEST_F(HighlightTool, TokensListsEveryLineAndToken) {
    const std::string text = Write("a.asm", "add r1,0x1F ;x\r\n\r\n\tnop\n");
    const TRunResult run = Run({"tokens", text});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "line 0 Root\n"
                       "0 3 32768 16777215 B\n"
                       "3 1 0 16777215 -\n"
                       "4 2 8421440 16777215 -\n"
                       "6 1 0 16777215 -\n"
                       "7 2 12615680 16777215 -\n"
                       "9 2 12615680 16777215 -\n"
                       "11 1 12615680 16777215 -\n"
                       "12 1 12615680 16777215 -\n"
                       "13 1 12615680 16777215 -\n"
                       "line 1 Root\n"
                       "0 0 0 16777215 -\n"
                       "line 2 Root\n"
                       "0 1 0 16777215 -\n"
                       "1 3 33023 16777215 -\n"
                       "end Root\n");
}

// The length 10 is passed because a string built from a char pointer alone would stop at the NUL.
// The bytes a CR b NUL c LF LF d CR LF give the five lines a, b, c, empty and d.
TEST_F(HighlightTool, TokensCutLinesAsTheEditorLoadsThem) {
    // CR, NUL, LF and CR LF all break lines; a break at the very end adds none.
    const TRunResult run = Run({"tokens", Write("b.asm", std::string("a\rb\0c\n\nd\r\n", 10))});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string expected = "line 0 Root\n0 1 0 16777215 -\n"
                                 "line 1 Root\n0 1 0 16777215 -\n"
                                 "line 2 Root\n0 1 0 16777215 -\n"
                                 "line 3 Root\n0 0 0 16777215 -\n"
                                 "line 4 Root\n0 1 0 16777215 -\n"
                                 "end Root\n";
    EXPECT_EQ(run.out, expected);
}

// A file without bytes has no lines, so only the closing range row is written.
TEST_F(HighlightTool, TokensOfAnEmptyFileNameOnlyTheStartRange) {
    const TRunResult run = Run({"tokens", Write("empty.asm", "")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "end Root\n");
}

// The tool writes the name's tab, backslash, DEL and unit separator as lowercase \x escapes. The
// &lt; entity is decoded and written as a plain '<'.
TEST_F(HighlightTool, RangeNamesAreEscapedAndRangesCarryOverLines) {
    // A comment range that only its closing text ends, with a name holding a
    // tab, a backslash, DEL and a unit separator.
    const std::string rules = Write("c.rules", "<Highlighter><Range Name=\"Top\">"
                                               "<Range Name=\"c\to\\m\x7f\x1fm&lt;\">"
                                               "<OpenSymbol>/*</OpenSymbol>"
                                               "<CloseSymbol>*/</CloseSymbol>"
                                               "<AnyTerm>True</AnyTerm>"
                                               "</Range></Range></Highlighter>");
    const std::string text = Write("c.txt", "/* a\nb */ c\n/*\n");
    const TRunResult run = Run({"tokens", "--rules", rules, text});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string comment = "c\\x09o\\x5cm\\x7f\\x1fm<";
    std::vector<std::string> ranges;
    // Only the header and end rows are kept, because they alone name ranges.
    for (const std::string& line : Lines(run.out))
        if (line.starts_with("line ") || line.starts_with("end "))
            ranges.push_back(line);
    EXPECT_EQ(ranges, (std::vector<std::string>{"line 0 Top", "line 1 " + comment, "line 2 Top",
                                                "end " + comment}));
}

TEST_F(HighlightTool, MarkupWritesTheLoadedRules) {
    // The output is compared with what the loaded highlighter writes back through Syntax(), not
    // with the bytes of the rules.
    TRunResult run = Run({"markup"});
    EXPECT_EQ(run.code, 0) << run.err;
    TRuleHighlighter highlighter;
    highlighter.SetSyntax(AvrRuleMarkup());
    EXPECT_EQ(run.out, highlighter.Syntax());

    // An escaped name and an empty group name check that loading and writing back agree for such
    // rules too.
    const std::string rules = Write("r.rules", "<Highlighter>\n<Range Name=\"a &amp; b\">\n"
                                               "<KW Name=\"\"><W>x</W></KW></Range>\n"
                                               "</Highlighter>\n");
    run = Run({"markup", "--rules", rules});
    EXPECT_EQ(run.code, 0) << run.err;
    TRuleHighlighter custom;
    custom.SetSyntax(ReadFileBytes(rules));
    EXPECT_EQ(run.out, custom.Syntax());
}

TEST_F(HighlightTool, LintListsFindingsAndFailsOnThem) {
    // The built-in rules give no findings, so the tool exits 0 with nothing on standard output.
    TRunResult run = Run({"lint"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");

    const std::string rules = Write("twice.rules", "<Highlighter>\n<Range Name=\"Root\">\n"
                                                   "<KW Name=\"k\"><W>x</W><W>x</W></KW></Range>\n"
                                                   "</Highlighter>\n");
    // Findings go to standard output, one per line, and any finding makes the exit code 3.
    run = Run({"lint", "--rules", rules});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "range \"Root\": word \"x\" is listed twice in group \"k\"\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(HighlightTool, HtmlIsAStandalonePageInTheEditorsColours) {
    // The angle brackets in the file name check that the page title is escaped.
    const std::string text =
        Write("page<1>.asm", "ldi r16 ; <x> & \xE4\x80\x01\n\tnop\n\n.equ A = 0x8\n");
    const TRunResult run = Run({"html", text});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string& html = run.out;
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_TRUE(html.ends_with("</body>\n</html>\n"));
    EXPECT_NE(html.find("<title>page&lt;1&gt;.asm</title>"), std::string::npos);
    // Code page 1252 decoded, markup characters escaped, a control code replaced.
    EXPECT_NE(html.find("&lt;x&gt; &amp; \xC3\xA4\xE2\x82\xAC\xEF\xBF\xBD<"), std::string::npos);
    // Tabs are expanded as the editor shows them.
    EXPECT_EQ(html.find('\t'), std::string::npos);
    // The tab of "\tnop" shows as eight blanks at column 0.
    EXPECT_NE(html.find(">        </span>"), std::string::npos);
    // Colours: violet ldi, navy comment, orange nop, purple .equ, steel blue
    // hex, all on white; the page behind the text is white too.
    for (const char* colour :
         {"color:#8000ff;background:#ffffff", "color:#000080;background:#ffffff",
          "color:#ff8000;background:#ffffff", "color:#800080;background:#ffffff",
          "color:#0080c0;background:#ffffff", "body{margin:0;background:#ffffff}"})
        EXPECT_NE(html.find(colour), std::string::npos) << colour;
    // One block per line, the empty one included, and balanced elements.
    const auto count = [&html](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = html.find(what); at != std::string::npos;
             at = html.find(what, at + 1))
            ++n;
        return n;
    };
    // Four lines give four line blocks, the empty third line included.
    EXPECT_EQ(count("<div class=\"c"), 4U);
    // count("<div") also counts the line blocks, so this compares every opening div with the
    // closing ones.
    EXPECT_EQ(count("<div"), count("</div>"));
    EXPECT_EQ(count("<span"), count("</span>"));
}

TEST_F(HighlightTool, HtmlUsesTheEditorsOwnColoursWhereRulesLeaveThemOpen) {
    // Rules without any colour: the editor's black text on its medium gray.
    const std::string rules = Write("plain.rules", "<Highlighter><Range Name=\"R\">"
                                                   "</Range></Highlighter>");
    const TRunResult run = Run({"html", "--rules", rules, Write("p.txt", "abc def\n")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("color:#000000;background:#a0a0a4"), std::string::npos);
    EXPECT_NE(run.out.find("body{margin:0;background:#a0a0a4}"), std::string::npos);
}

TEST_F(HighlightTool, StatsCountsAndChecksTheScan) {
    // The file is 11 + 2 + 6 + 2 = 21 bytes in two lines.
    const TRunResult run = Run({"stats", Write("s.asm", "ldi r16, 10\r\n; note\r\n")});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(lines[0], "lines 2");
    EXPECT_EQ(lines[1], "tokens 9");
    EXPECT_EQ(lines[2], "bytes 21");
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The style counts 3 + 2 + 3 + 3 + 6 add up to the 17 bytes of the two lines without their
    // breaks, and a style with 0 is listed too.
    EXPECT_TRUE(has("style 3 0 16777215 - Root Def"));
    EXPECT_TRUE(has("style 2 128 16777215 - Root Num"));
    EXPECT_TRUE(has("style 3 16711808 16777215 - Root KW Data Transfer"));
    EXPECT_TRUE(has("style 3 8421440 16777215 - Root KW register"));
    EXPECT_TRUE(has("style 6 8388608 16777215 - Remarks ; Def"));
    EXPECT_TRUE(has("style 0 32768 16777215 B Root KW Arithmetic & Logic"));
    // The scan row holds a measured speed that changes from run to run, so only its ends are
    // checked.
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("scan "));
    EXPECT_TRUE(lines[lines.size() - 2].ends_with(" MB/s"));
    EXPECT_EQ(lines.back(), "coverage ok");
}

TEST_F(HighlightTool, ExitCodesAndMessages) {
    const std::string text = Write("t.asm", "nop\n");
    const std::string badRules = Write("bad.rules", "<Highlighter>\n<Range>\n<Foo>\n");

    // Rules that cannot be loaded give exit code 1, with the rules path and the loader's message
    // on standard error and nothing on standard output.
    TRunResult run = Run({"tokens", "--rules", badRules, text});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "quorvel-highlight: " + badRules + ": Tag \"Foo\" is unknown (line 0)\n");
    EXPECT_EQ(run.out, "");

    run = Run({"tokens", "--rules", Write("none.rules", "no markup"), text});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Highlighter header tag (\"<Highlighter>\") was not found."),
              std::string::npos);

    const std::string missing = (dir_ / "missing.asm").string();
    // A missing text file, a missing rules file and a folder given as the text all count as
    // unreadable input, with exit code 2.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"tokens", missing}, {"markup", "--rules", missing}, {"html", dir_.string()}}) {
        run = Run(args);
        EXPECT_EQ(run.code, 2) << args[1];
        EXPECT_TRUE(run.err.starts_with("quorvel-highlight: cannot read ")) << run.err;
    }

    // A usage error also gives exit code 2, followed by a hint to use --help.
    run = Run({"tokens"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "quorvel-highlight: tokens needs a text file\n"
                       "Try 'quorvel-highlight --help'.\n");

    // Help goes to standard output and succeeds.
    run = Run({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: quorvel-highlight COMMAND")) << run.out;
    EXPECT_EQ(run.err, "");

    // Output that cannot be written is a failure, not a silent success.
    run = Run({"tokens", text}, "/dev/full");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "quorvel-highlight: cannot write the output\n");
}

} // namespace
} // namespace quorvel
