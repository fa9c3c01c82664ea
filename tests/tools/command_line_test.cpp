/*
 * Checks ParseArguments against the tool's command line. Each valid argument list must give its
 * command, rules file and text file, and each wrong usage must throw EUsageError.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// rules is nullopt when no --rules was given, and text is empty for commands that take no text
// file.
struct ValidCase {
    std::vector<const char*> args;
    TToolCommand command;
    std::optional<std::string> rules;
    std::string text;
};

TEST(ToolCommandLine, ValidArguments) {
    // Options may stand before or after the command, in both the "--rules r.txt" and the
    // "--rules=r.txt" form. "--" makes "-a.asm" a file name, a lone "-" is a file, and --help
    // anywhere wins over everything else.
    const ValidCase cases[] = {
        {{"tokens", "a.asm"}, TToolCommand::Tokens, std::nullopt, "a.asm"},
        {{"--rules", "r.txt", "html", "a.asm"}, TToolCommand::Html, "r.txt", "a.asm"},
        {{"stats", "a.asm", "--rules=r.txt"}, TToolCommand::Stats, "r.txt", "a.asm"},
        {{"markup"}, TToolCommand::Markup, std::nullopt, ""},
        {{"markup", "--rules", "r.txt"}, TToolCommand::Markup, "r.txt", ""},
        {{"tokens", "--", "-a.asm"}, TToolCommand::Tokens, std::nullopt, "-a.asm"},
        {{"tokens", "-"}, TToolCommand::Tokens, std::nullopt, "-"},
        {{"tokens", "a.asm", "--help"}, TToolCommand::Help, std::nullopt, ""},
        {{"-h"}, TToolCommand::Help, std::nullopt, ""},
    };
    for (const ValidCase& c : cases) {
        // The trace prints the argument list, so a failure names its case.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const TToolArguments parsed = ParseArguments(c.args);
        EXPECT_EQ(parsed.Command, c.command);
        EXPECT_EQ(parsed.RulesFile, c.rules);
        EXPECT_EQ(parsed.TextFile, c.text);
    }
}

TEST(ToolCommandLine, WrongUsage) {
    // Wrong usages are no arguments, an unknown command, a missing or extra text file, a file
    // given to markup, --rules without a value or with an empty one, --rules given twice, an
    // unknown option, and --help after "--".
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"colour", "a.asm"},
        {"tokens"},
        {"tokens", "a.asm", "b.asm"},
        {"markup", "a.asm"},
        {"markup", "--rules"},
        {"--rules=", "markup"},
        {"tokens", "--rules", "r", "--rules", "s", "a.asm"},
        {"tokens", "-x", "a.asm"},
        {"--", "--help"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_THROW(ParseArguments(args), EUsageError);
    }
}

} // namespace
} // namespace quorvel
