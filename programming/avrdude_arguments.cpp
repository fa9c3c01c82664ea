/*
 * Checks a programmer choice and builds from it, together with a part name and a hex file path,
 * the argument list for avrdude, which is started without a shell. The extra options are split
 * into words with shell-like quoting: single quotes keep every character, and double quotes refuse
 * the characters a shell would still expand. Any character that only a shell would interpret is
 * refused with a message rather than passed on. Errors are user messages in German, and an empty
 * error means success.
 */
#include "avrdude_arguments.h"

#include <algorithm>

namespace quorvel {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

bool ControlCharacter(char c) {
    // Everything below 0x20 and DEL; SplitOptions lets tab through because it separates words.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Characters a shell gives a meaning of its own outside quotes.
constexpr std::string_view kShellCharacters = "\\$`;&|<>(){}*?[]";
// Inside double quotes a shell still expands these.
constexpr std::string_view kShellCharactersInDoubleQuotes = "\\$`";

std::string Refused(char c) {
    return "Die weiteren Optionen enthalten \u201E" + std::string(1, c) +
           "\u201C; das hat nur in einer Shell eine Bedeutung, und avrdude wird ohne Shell "
           "gestartet.";
}

bool ProgrammerName(std::string_view name) {
    return !name.empty() && name.front() != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.' || c == '+';
           });
}

bool BaudRate(std::string_view rate) {
    // At most eight digits and no leading zero: "115200" passes, while "0" and "09600" fail.
    return !rate.empty() && rate.size() <= 8 && rate.front() != '0' &&
           std::all_of(rate.begin(), rate.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TSplitOptions SplitOptions(std::string_view line) {
    TSplitOptions result;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        if (ControlCharacter(c) && c != '\t')
            return {{}, "Die weiteren Optionen enthalten ein Steuerzeichen."};
        if (quote != 0) {
            // Closing a quote does not end the word: a'b c'd yields the single word "ab cd".
            if (c == quote)
                quote = 0;
            else if (quote == '"' &&
                     kShellCharactersInDoubleQuotes.find(c) != std::string_view::npos)
                return {{}, Refused(c)};
            else
                word += c;
            continue;
        }
        if (Blank(c)) {
            // inWord is also set by an empty pair of quotes, so '' yields an empty argument.
            if (inWord)
                result.words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // A tilde or a hash only has a shell meaning at the start of a word, so "a#b" is accepted.
        if (kShellCharacters.find(c) != std::string_view::npos ||
            (!inWord && (c == '~' || c == '#')))
            return {{}, Refused(c)};
        inWord = true;
        if (c == '\'' || c == '"')
            quote = c;
        else
            word += c;
    }
    // An unclosed quote refuses the whole line.
    if (quote != 0)
        return {{},
                "In den weiteren Optionen fehlt ein schlie\u00DFendes " +
                    std::string(quote == '"' ? "\u201E\"\u201C" : "\u201E'\u201C") + "."};
    if (inWord)
        result.words.push_back(std::move(word));
    return result;
}

std::string ChoiceError(const TProgrammerChoice& choice) {
    if (choice.programmer.empty())
        return "Bitte einen Programmer angeben, z.\u00A0B. \u201Earduino\u201C.";
    if (!ProgrammerName(choice.programmer))
        return "\u201E" + choice.programmer + "\u201C ist kein Name eines Programmers.";
    if (!choice.baudRate.empty() && !BaudRate(choice.baudRate))
        return "Die Baudrate \u201E" + choice.baudRate + "\u201C ist keine Zahl.";
    if (std::any_of(choice.port.begin(), choice.port.end(), ControlCharacter))
        return "Der Anschluss enth\u00E4lt ein Steuerzeichen.";
    // Empty when the options split without error, which makes the whole choice valid.
    return SplitOptions(choice.extraOptions).error;
}

TAvrdudeArguments AvrdudeArguments(std::string_view part, const TProgrammerChoice& choice,
                                   std::string_view hexFile) {
    if (std::string error = ChoiceError(choice); !error.empty())
        return {{}, std::move(error)};
    if (part.empty())
        return {{}, "F\u00FCr das Programm ist kein Ger\u00E4t bekannt."};
    // ChoiceError has already split the same text, so no error is possible here.
    const TSplitOptions extra = SplitOptions(choice.extraOptions);
    // The fixed options come first, then port and baud rate if given, then the extra words, and
    // the write command last.
    std::vector<std::string> arguments = {"-c", choice.programmer, "-p", std::string(part)};
    if (!choice.port.empty())
        arguments.insert(arguments.end(), {"-P", choice.port});
    if (!choice.baudRate.empty())
        arguments.insert(arguments.end(), {"-b", choice.baudRate});
    arguments.insert(arguments.end(), extra.words.begin(), extra.words.end());
    // The format is named, so that avrdude reads a colon in the file's path
    // as part of the name.
    arguments.insert(arguments.end(), {"-U", "flash:w:" + std::string(hexFile) + ":i"});
    return {std::move(arguments), {}};
}

} // namespace quorvel
