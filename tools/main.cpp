// quorvel-highlight: the editor's highlighter on the command line.

#include "command_line.h"
#include "editor/core/file_bytes.h"
#include "highlighter/rule_highlighter.h"
#include "html_page.h"
#include "output_sink.h"
#include "rule_lint.h"
#include "rules/avr_rules.h"
#include "scan_stats.h"
#include "text_limits.h"
#include "token_listing.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Exit codes as listed in HelpText; success is written as a literal 0.
constexpr int kExitMarkupError = 1;
constexpr int kExitFailure = 2;
constexpr int kExitCheckFailed = 3;

// Prints with the program-name prefix on stderr and returns the general failure code, so callers
// can return its result directly.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quorvel-highlight: %s\n", message.c_str());
    return kExitFailure;
}

/// Runs the command; false when `stats` found tokens that do not cover a line
/// or `lint` found something in the rules.
bool Run(const TToolArguments& args, TRuleHighlighter& highlighter, TOutputSink& out) {
    if (args.Command == TToolCommand::Markup) {
        out << highlighter.Syntax();
        return true;
    }
    if (args.Command == TToolCommand::Lint) {
        const std::vector<std::string> findings = LintRules(highlighter);
        for (const std::string& finding : findings)
            out << finding << '\n';
        return findings.empty();
    }
    // Only Tokens, Html and Stats get here, since Help is handled in Main and Markup and Lint
    // return above; ParseArguments guaranteed their file name.
    const std::string text = ReadFileBytes(args.TextFile);
    RefuseTextBeyondLimit(text, args.TextFile);
    switch (args.Command) {
    case TToolCommand::Tokens:
        WriteTokenListing(highlighter, text, out);
        break;
    case TToolCommand::Html:
        // The title is only the last path component, e.g. "src/main.asm" gives "main.asm".
        WriteHtmlPage(highlighter, text, std::filesystem::path(args.TextFile).filename().string(),
                      out);
        break;
    case TToolCommand::Stats:
        return WriteScanStats(highlighter, text, out);
    // These cases cannot be reached but are listed so the switch names every enumerator.
    case TToolCommand::Help:
    case TToolCommand::Markup:
    case TToolCommand::Lint:
        break;
    }
    return true;
}

int Main(std::span<const char* const> argv) {
    TToolArguments args;
    try {
        args = ParseArguments(argv);
    } catch (const EUsageError& error) {
        // Fail's return value is ignored because the hint line must follow the message before
        // returning.
        Fail(error.what());
        std::fputs("Try 'quorvel-highlight --help'.\n", stderr);
        return kExitFailure;
    }
    if (args.Command == TToolCommand::Help) {
        std::fputs(HelpText(), stdout);
        // Help output bypasses TOutputSink, so a failed write is detected through fflush instead.
        return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    }

    // Computed up front so a markup error can name its source: the file path, or this fixed label
    // for the built-in rules.
    const std::string rulesName = args.RulesFile.value_or("built-in AVR rules");
    TRuleHighlighter highlighter;
    TOutputSink out(stdout);
    bool checksHeld = true;
    try {
        // The rules load before any command runs. A rule markup error raised here or inside Run
        // exits with 1; other exceptions exit with 2.
        highlighter.SetSyntax(args.RulesFile ? ReadFileBytes(*args.RulesFile)
                                             : std::string(AvrRuleMarkup()));
        checksHeld = Run(args, highlighter, out);
    } catch (const ERuleMarkupError& error) {
        std::fprintf(stderr, "quorvel-highlight: %s: %s\n", rulesName.c_str(), error.what());
        return kExitMarkupError;
    } catch (const std::exception& error) {
        // Unreadable files, and whatever else stops the run (such as a text too
        // big for memory).
        return Fail(error.what());
    }
    // Output may still be buffered, so this flush decides the result: a write failure gives 2 even
    // when a check also failed.
    if (!out.Flush())
        return Fail("cannot write the output");
    return checksHeld ? 0 : kExitCheckFailed;
}

} // namespace
} // namespace quorvel

// Drops the program name so ParseArguments sees only the real arguments.
int main(int argc, char** argv) {
    return quorvel::Main(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
}
