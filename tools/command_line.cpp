/*
 * Turns the arguments after the program name into a TToolArguments. ParseArguments walks them
 * once, separating options from operands. It then looks up the first operand in kCommands and
 * checks the number of files that command's row allows. The table is the only place that records
 * which commands take a text file, so a new command needs an enum value, a row here and a line in
 * HelpText. Every mistake surfaces as EUsageError, while --help returns the default result, whose
 * command is Help.
 */
#include "command_line.h"

#include <string_view>
#include <vector>

namespace quorvel {
namespace {

// One row of the command table: the word typed on the command line, the command it selects, and
// whether exactly one text file must follow it (otherwise none may).
struct TCommandName {
    std::string_view Name;
    TToolCommand Command;
    bool TakesTextFile;
};

constexpr TCommandName kCommands[] = {
    {"tokens", TToolCommand::Tokens, true}, {"markup", TToolCommand::Markup, false},
    {"html", TToolCommand::Html, true},     {"stats", TToolCommand::Stats, true},
    {"lint", TToolCommand::Lint, false},
};

// Linear search by exact, case-sensitive name, so "Tokens" or "tok" throws rather than matching.
const TCommandName& FindCommand(std::string_view name) {
    for (const TCommandName& command : kCommands)
        if (command.Name == name)
            return command;
    throw EUsageError("unknown command '" + std::string(name) + "'");
}

// Shared by both spellings of the option, so "--rules a --rules=b" and "--rules=" fail the same
// way as the separate form.
void SetRulesFile(TToolArguments& result, std::string_view file) {
    if (result.RulesFile)
        throw EUsageError("--rules given twice");
    if (file.empty())
        throw EUsageError("--rules needs a file name");
    result.RulesFile = std::string(file);
}

} // namespace

TToolArguments ParseArguments(std::span<const char* const> args) {
    TToolArguments result;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is shorter than 2 and so is an operand like any word not starting with '-';
        // after "--" every argument is an operand.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Arguments after --help are never examined, so "tokens --help --bogus" prints help,
            // whereas "--bogus --help" has already thrown.
            return TToolArguments{};
        } else if (arg == "--rules") {
            // Checked before ++i so the read of the next argument stays in range; the next
            // argument is taken as the file even if it begins with '-'.
            if (i + 1 == args.size())
                throw EUsageError("--rules needs a file name");
            SetRulesFile(result, args[++i]);
        } else if (arg.starts_with("--rules=")) {
            // 8 is the length of "--rules="; the remainder, possibly empty, is the file name.
            SetRulesFile(result, arg.substr(8));
        } else {
            throw EUsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (operands.empty())
        throw EUsageError("no command given");
    const TCommandName& command = FindCommand(operands[0]);
    result.Command = command.Command;
    // Operands after the command word; "html a.txt b.txt" gives files = 2, which exceeds the limit
    // of 1 and throws.
    const std::size_t files = operands.size() - 1;
    if (command.TakesTextFile && files == 0)
        throw EUsageError(std::string(command.Name) + " needs a text file");
    if (files > (command.TakesTextFile ? 1U : 0U))
        throw EUsageError("too many arguments for " + std::string(command.Name));
    if (command.TakesTextFile)
        result.TextFile = std::string(operands[1]);
    return result;
}

const char* HelpText() {
    return R"(Usage: quorvel-highlight COMMAND [--rules FILE] [TEXTFILE]

Highlights 8-bit text (code page 1252) with Quorvel's rule-driven highlighter,
exactly as the editor does: the file is cut into lines at CR LF, LF, CR and NUL,
and the lines are scanned one after another, each starting in the range in
which the line before it ended.

Commands:
  tokens TEXTFILE   list the tokens of every line:
                      line <i> <range at the line's start>
                      <start> <length> <fg> <bg> <style>     (one per token)
                      end <range after the last line>
                    lines and positions count from 0; fg and bg are decimal
                    colours (0x00BBGGRR, 536870911 = none); style is the
                    letters B I U S or "-"; in range names bytes below 32,
                    byte 127 and the backslash appear as \xHH
  markup            write the loaded rules as rule markup
  html TEXTFILE     write a standalone HTML page of the text, coloured as the
                    editor paints it
  stats TEXTFILE    scan without printing tokens; report lines, tokens and
                    bytes, the bytes of each style record, the scan
                    throughput, and whether the tokens covered every line
  lint              check the rules for what loads but cannot be meant: a
                    word listed twice, a group without words, a style no
                    word shows, a range that can never be entered, an
                    opening text a keyword takes over; one line each

Options:
  --rules FILE      rule markup to load instead of the built-in AVR rules
  --help, -h        show this help
  --                end of options (for a file name that begins with "-")

Exit status: 0 done; 1 the rule markup has an error (the message names the
file and the line count); 2 a file cannot be read, the text has more than
2147483647 lines or a line longer than that, the output cannot be written,
or the command line is wrong; 3 (stats) the tokens did not cover every line
exactly, (lint) the rules have findings.
)";
}

} // namespace quorvel
