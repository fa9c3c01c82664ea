#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace quorvel {

/// Wrong use of the tool; the message says what is wrong.
class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const std::string& message) : std::runtime_error(message) {}
};

enum class TToolCommand { Help, Tokens, Markup, Html, Stats, Lint };

/// What the command line asks for.
struct TToolArguments {
    TToolCommand Command = TToolCommand::Help;
    /// The rule markup file; none for the built-in AVR rules.
    std::optional<std::string> RulesFile;
    /// The text to highlight; empty for `markup`.
    std::string TextFile;
};

/// Reads the arguments that follow the program name: a command, `--rules FILE`
/// (also `--rules=FILE`) anywhere, `--help` anywhere, `--` before a file name
/// that begins with "-". Throws `EUsageError` for anything else.
TToolArguments ParseArguments(std::span<const char* const> args);

/// The text that `--help` prints.
const char* HelpText();

} // namespace quorvel
