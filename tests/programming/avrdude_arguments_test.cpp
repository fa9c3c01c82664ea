// avrdude's arguments: every value an argument of its own, and the extra
// options split as a shell would split them but without one.
#include "programming/avrdude_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace {

using TWords = std::vector<std::string>;

// Each value of -c, -p, -P and -b travels as its own argument, so blanks and colons in the port or
// the .hex path need no quoting. The extra options are split and placed before -U, which is built
// as "flash:w:<path>:i".
TEST(AvrdudeArguments, EveryValueIsAnArgumentOfItsOwn) {
    const TProgrammerChoice choice{"arduino", "/dev/serial/by-id/usb-Board 1", "57600",
                                   "-x 'a b' -D"};
    const TAvrdudeArguments built =
        AvrdudeArguments("m328p", choice, "/home/u/Mein Projekt: neu/prog.hex");
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(
        built.arguments,
        (TWords{"-c", "arduino", "-p", "m328p", "-P", "/dev/serial/by-id/usb-Board 1", "-b",
                "57600", "-x", "a b", "-D", "-U", "flash:w:/home/u/Mein Projekt: neu/prog.hex:i"}));
}

// An empty port or baud rate drops the -P or -b pair entirely instead of passing an empty value.
TEST(AvrdudeArguments, AnEmptyPortOrBaudRateLeavesTheProgrammersOwn) {
    const TAvrdudeArguments built = AvrdudeArguments("t13a", {"usbasp", "", "", ""}, "p.hex");
    EXPECT_EQ(built.arguments, (TWords{"-c", "usbasp", "-p", "t13a", "-U", "flash:w:p.hex:i"}));
}

// The refused values are: an empty programmer, a programmer name with a blank or a leading '-', a
// baud rate that is not a positive decimal number, a control character in the port, and a
// shell-only sign in the extras.
TEST(AvrdudeArguments, ValuesThatCannotBeMeantAreRefused) {
    const struct {
        TProgrammerChoice choice;
        std::string error;
    } cases[] = {
        {{"", "", "", ""}, "Bitte einen Programmer angeben"},
        {{"usb asp", "", "", ""}, "\u201Eusb asp\u201C ist kein Name eines Programmers"},
        {{"-F", "", "", ""}, "\u201E-F\u201C ist kein Name eines Programmers"},
        {{"arduino", "", "fast", ""}, "Die Baudrate \u201Efast\u201C ist keine Zahl"},
        {{"arduino", "", "0", ""}, "Die Baudrate \u201E0\u201C ist keine Zahl"},
        {{"arduino", "", "-115200", ""}, "ist keine Zahl"},
        {{"arduino", "/dev/ttyUSB0\n-F", "", ""}, "Steuerzeichen"},
        {{"arduino", "", "", "-v | tee log"}, "\u201E|\u201C"},
    };
    // Every refusal gives an error message and an empty argument list, never a partial one.
    for (const auto& [choice, error] : cases) {
        const TAvrdudeArguments built = AvrdudeArguments("m328p", choice, "p.hex");
        EXPECT_NE(built.error.find(error), std::string::npos) << built.error;
        EXPECT_TRUE(built.arguments.empty());
    }
}

// Quoted text joins with the text next to it, so pre'fix 'post becomes the one word "prefix post",
// and '' yields an empty word. Inside quotes, $ and ; are literal. Inside a word, # and ~ are
// plain characters.
TEST(SplitOptions, BlanksPartWordsAndQuotesKeepThem) {
    const struct {
        std::string line;
        TWords words;
    } cases[] = {
        {"", {}},
        {"  -v \t -v  ", {"-v", "-v"}},
        {"-x 'a b'", {"-x", "a b"}},
        {"-x \"a b\"", {"-x", "a b"}},
        {"pre'fix 'post", {"prefix post"}},
        {"-C ''", {"-C", ""}},
        {"'$HOME; ls'", {"$HOME; ls"}},
        {"-U eeprom:w:prog.eep.hex:i -B 125kHz", {"-U", "eeprom:w:prog.eep.hex:i", "-B", "125kHz"}},
        {"-x a#b~c", {"-x", "a#b~c"}},
    };
    for (const auto& [line, words] : cases) {
        const TSplitOptions split = SplitOptions(line);
        EXPECT_EQ(split.error, "") << line;
        EXPECT_EQ(split.words, words) << line;
    }
}

// The refused lines contain pipes, $ expansion (even inside double quotes), backquotes, ;, &&,
// redirection, * and ? globs, a leading ~ or #, backslashes, unclosed quotes and control
// characters. The ~ and # are refused only at the start of a word.
TEST(SplitOptions, WhatOnlyAShellUnderstandsIsRefused) {
    for (const std::string& line : std::vector<std::string>{
             "-v | tee log", "-C $HOME/avrdude.conf", "-x `id`", "-v; rm x", "-v && -v", "-l > log",
             "-U flash:w:*.hex", "-U flash:w:prog?.hex", "-C ~/avrdude.conf", "-v #comment",
             "a\\ b", "\"$HOME\"", "-x 'open", "-x \"open", "-v\x01"}) {
        // As with the arguments, a refusal yields no words at all.
        const TSplitOptions split = SplitOptions(line);
        EXPECT_NE(split.error, "") << line;
        EXPECT_TRUE(split.words.empty()) << line;
    }
}

} // namespace
