#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// How the chip is reached: what the user chooses in the programming dialog.
struct TProgrammerChoice {
    /// avrdude's name of the programmer ("usbasp", "avrisp2", ...); at first
    /// the serial bootloader of Arduino boards, met most often.
    std::string programmer = "arduino";
    /// The port ("/dev/ttyUSB0", "usb"); empty for the programmer's own.
    std::string port;
    /// The serial speed in baud; empty for the programmer's own.
    std::string baudRate;
    /// More options for avrdude, written as on a command line.
    std::string extraOptions;

    bool operator==(const TProgrammerChoice&) const = default;
};

/// Words split from a line of options, or why the line cannot be split
/// safely (German, UTF-8; empty when it could).
struct TSplitOptions {
    std::vector<std::string> words;
    std::string error;
};

/// Splits options as a shell splits words, without running one: blanks part
/// the words, single and double quotes keep blanks inside a word. What only
/// a shell would make sense of (variables, commands, pipes, redirection,
/// wildcards, backslash escapes) and an open quote are refused, not passed
/// on: avrdude would take them literally where the user meant something else.
TSplitOptions SplitOptions(std::string_view line);

/// Why avrdude cannot be given this choice (German, UTF-8): no programmer, a
/// programmer or baud rate that is no name or number, a control character in
/// the port, extra options that cannot be split safely. Empty when it can.
std::string ChoiceError(const TProgrammerChoice& choice);

/// avrdude's arguments, or why they cannot be built (German, UTF-8).
struct TAvrdudeArguments {
    std::vector<std::string> arguments;
    std::string error;
};

/// The arguments that make avrdude write `hexFile` into the flash of `part`
/// (avrdude's part id, "m328p") through the chosen programmer and verify it.
/// Every value is an argument of its own; nothing passes through a shell.
TAvrdudeArguments AvrdudeArguments(std::string_view part, const TProgrammerChoice& choice,
                                   std::string_view hexFile);

} // namespace quorvel
