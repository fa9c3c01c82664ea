/*
 * Turns avrdude's output and exit code into one outcome with a German status line.
 * ReadAvrdudeOutput splits the text into lines once. On a nonzero exit it hands them to FailureOf,
 * which tries fixed markers in a set order and returns the first that matches. On exit 0 it looks
 * for avrdude's "bytes of flash written" and "verified" notes to count the bytes. After, Between
 * and Holds search the lines and report only the first line that matches, and every failure
 * summary goes through Failure.
 */
#include "avrdude_output.h"

#include "editor/core/line_breaks.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

using TOutcome = TProgrammingOutcome;

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    SplitLines(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

/// What follows `marker` in the first line that holds it.
std::optional<std::string_view> After(const std::vector<std::string_view>& lines,
                                      std::string_view marker) {
    for (const std::string_view line : lines) {
        // The rest of the line after the marker is returned, e.g. marker "cannot open port " in
        // "avrdude: ser_open(): cannot open port /dev/ttyUSB0: Permission denied" gives
        // "/dev/ttyUSB0: Permission denied".
        const std::size_t at = line.find(marker);
        if (at != std::string_view::npos)
            return line.substr(at + marker.size());
    }
    return std::nullopt;
}

bool Holds(const std::vector<std::string_view>& lines, std::string_view marker) {
    return After(lines, marker).has_value();
}

/// The text between `start` and `end` in the first line that holds `end`.
std::optional<std::string_view> Between(const std::vector<std::string_view>& lines,
                                        std::string_view start, std::string_view end) {
    for (const std::string_view line : lines) {
        const std::size_t last = line.find(end);
        if (last == std::string_view::npos)
            continue;
        // rfind from `last` takes the nearest `start` before `end`, so "AVR part m328x not found"
        // gives "m328x"; a line holding `end` but no `start` is passed over and the search goes
        // on.
        const std::size_t first = line.rfind(start, last);
        if (first != std::string_view::npos)
            return line.substr(first + start.size(), last - first - start.size());
    }
    return std::nullopt;
}

std::string_view FirstWord(std::string_view text) {
    // Without a blank, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find(' '));
}

/// The number that ends the text before a " bytes of flash ..." or
/// " byte of flash ..." note.
std::optional<long> FlashBytes(const std::vector<std::string_view>& lines, std::string_view done) {
    // The plural note is tried on all lines before the singular one; a line counts only when the
    // note is followed by exactly `done`, so a "written" search never takes a line ending in
    // "verified".
    for (const std::string_view note : {" bytes of flash ", " byte of flash "}) {
        for (const std::string_view line : lines) {
            const std::size_t at = line.find(note);
            if (at == std::string_view::npos || line.substr(at + note.size()) != done)
                continue;
            // Walks back over the digits just before the note: in "avrdude: 40 bytes of flash
            // written" it stops at the '4', and from_chars reads 40.
            std::size_t digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1])))
                --digits;
            long count = 0;
            const auto [end, error] =
                std::from_chars(line.data() + digits, line.data() + at, count);
            // digits == at means no digit stood before the note; a number too big for long gives
            // result_out_of_range, and the line is skipped.
            if (digits == at || error != std::errc() || end != line.data() + at)
                continue; // no number, or one no flash holds
            return count;
        }
    }
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    // Wraps the text in the German low and high quotation marks.
    return "\u201E" + std::string(text) + "\u201C";
}

/// A port and the system's reason from "<port>: <reason>".
std::pair<std::string_view, std::string_view> PortAndReason(std::string_view text) {
    // rfind keeps a port name that itself holds ": " whole; without any ": " the whole text is the
    // port and the reason is empty, which ends in the general PortNotOpened case.
    const std::size_t colon = text.rfind(": ");
    if (colon == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 2)};
}

TProgrammingResult Failure(TOutcome outcome, const std::string& why) {
    // Every failure reports no bytes written and nothing verified; the summary reads "Nicht
    // programmiert: <why>."
    return {outcome, 0, false, "Nicht programmiert: " + why + "."};
}

TProgrammingResult PortFailure(std::string_view portAndReason) {
    const auto [port, reason] = PortAndReason(portAndReason);
    // The reason is compared as a whole with the system's English wording; any other reason is
    // passed on inside the summary.
    if (reason == "No such file or directory")
        return Failure(TOutcome::NoSuchPort, "den Anschluss " + Quoted(port) + " gibt es nicht");
    if (reason == "Permission denied")
        return Failure(TOutcome::PortNotPermitted,
                       "kein Zugriff auf den Anschluss " + Quoted(port) +
                           " (geh\u00F6rt der Benutzer zur Gruppe \u201Edialout\u201C?)");
    return Failure(TOutcome::PortNotOpened, "der Anschluss " + Quoted(port) +
                                                " l\u00E4sst sich nicht \u00F6ffnen (" +
                                                std::string(reason) + ")");
}

// Puts a blank between every two hex digits and upper-cases them: "1e9406" gives "1E 94 06".
std::string SignatureBytes(std::string_view hex) {
    std::string spaced;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (!spaced.empty())
            spaced += ' ';
        for (const char c : hex.substr(i, 2))
            spaced += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return spaced;
}

// The summary names the signature the chip reported, when a "device signature" line is present,
// then the expected device with its bytes in brackets, e.g. "erwartet war ATmega168 (1E 94 06)".
TProgrammingResult WrongSignature(const std::vector<std::string_view>& lines,
                                  std::string_view expected) {
    // "ATmega168 is 1E 94 06"
    const std::size_t is = expected.find(" is ");
    std::string why = "falsche Signatur, ";
    if (const auto found = After(lines, "device signature = 0x")) {
        why += "der Chip meldet " + SignatureBytes(FirstWord(*found));
        if (const std::size_t probably = found->find("(probably ");
            probably != std::string_view::npos) {
            // 10 is the length of "(probably ", so `name` begins at the device name avrdude
            // guessed and is cut at its ')'.
            const std::string_view name = found->substr(probably + 10);
            why += " (" + std::string(name.substr(0, name.find(')'))) + ")";
        }
        why += ", ";
    }
    if (is == std::string_view::npos)
        return Failure(TOutcome::WrongSignature, why + "erwartet war " + std::string(expected));
    return Failure(TOutcome::WrongSignature, why + "erwartet war " +
                                                 std::string(expected.substr(0, is)) + " (" +
                                                 std::string(expected.substr(is + 4)) + ")");
}

// Order matters: when several markers appear, the earliest check wins, and the exit code is named
// only when no marker is found at all.
TProgrammingResult FailureOf(const std::vector<std::string_view>& lines, int exitCode) {
    if (const auto programmer = After(lines, "cannot find programmer id "))
        return Failure(TOutcome::UnknownProgrammer,
                       "avrdude kennt den Programmer " + Quoted(FirstWord(*programmer)) + " nicht");
    if (const auto part = Between(lines, "AVR part ", " not found"))
        return Failure(TOutcome::UnknownDevice,
                       "avrdude kennt das Ger\u00E4t " + Quoted(*part) + " nicht");
    if (const auto port = After(lines, "cannot open port "))
        return PortFailure(*port);
    if (const auto port = After(lines, "cannot set attributes for port "))
        return Failure(TOutcome::PortNotSerial,
                       Quoted(PortAndReason(*port).first) + " ist kein serieller Anschluss");
    // Any of these four texts means no programmer was found; the name after "unable to open
    // programmer " is added as a hint when present.
    for (const std::string_view marker : {"cannot find USB device", "did not find any",
                                          "cannot find USBtiny device", "Device not found"}) {
        if (!Holds(lines, marker))
            continue;
        std::string why = "kein Programmer gefunden";
        if (const auto programmer = After(lines, "unable to open programmer "))
            why += " (ist " + Quoted(FirstWord(*programmer)) + " angeschlossen?)";
        return Failure(TOutcome::ProgrammerNotFound, why);
    }
    // These mean the programmer was reached but the chip or bootloader did not answer; being
    // checked first, an "Invalid device signature" line makes NoAnswer even when an "expected
    // signature for" line follows.
    for (const std::string_view marker :
         {"Invalid device signature", "initialization failed", "not responding to program enable",
          "AVR device not responding", "programmer is not responding", "not in sync"}) {
        if (Holds(lines, marker))
            return Failure(
                TOutcome::NoAnswer,
                "keine Antwort vom Chip (Verbindung, Anschluss und Baudrate pr\u00FCfen)");
    }
    if (const auto expected = After(lines, "expected signature for "))
        return WrongSignature(lines, *expected);
    if (const auto file = Between(lines, "file ", " is not readable"))
        return Failure(TOutcome::HexNotReadable,
                       "die Datei " + Quoted(*file) + " l\u00E4sst sich nicht lesen");
    if (const auto address = Between(lines, "address ", " out of range at line"))
        return Failure(TOutcome::ProgramTooLarge,
                       "das Programm ist gr\u00F6\u00DFer als der Flash des Chips (Adresse " +
                           std::string(*address) + " liegt dahinter)");
    if (Holds(lines, "verification mismatch") || Holds(lines, "verification error")) {
        std::string why = "die Pr\u00FCfung fand einen anderen Inhalt im Flash";
        // The leading blank in " at addr " keeps the marker from matching inside a longer word;
        // the address is the first word after it.
        if (const auto address = After(lines, " at addr "))
            why += " ab Adresse " + std::string(FirstWord(*address));
        return Failure(TOutcome::VerifyError, why);
    }
    // Last resort before the exit code: the rest of the first "avrdude error: " line, quoted.
    if (const auto error = After(lines, "avrdude error: "))
        return Failure(TOutcome::Failed, "avrdude meldet " + Quoted(*error));
    return Failure(TOutcome::Failed,
                   "avrdude endete mit dem R\u00FCckgabewert " + std::to_string(exitCode));
}

} // namespace

TProgrammingResult ReadAvrdudeOutput(std::string_view output, int exitCode) {
    const std::vector<std::string_view> lines = Lines(output);
    // A nonzero exit is a failure whatever the output says.
    if (exitCode != 0)
        return FailureOf(lines, exitCode);
    const std::optional<long> written = FlashBytes(lines, "written");
    // avrdude ended well but named no bytes written, so the result is Finished with a count of 0.
    if (!written)
        return {TOutcome::Finished, 0, false, "avrdude ist ohne Fehler fertig."};
    const std::optional<long> verified = FlashBytes(lines, "verified");
    // One byte takes the singular: "1 Byte", but "40 Bytes".
    const std::string count = std::to_string(*written) + (*written == 1 ? " Byte" : " Bytes");
    // Verified means only that a "verified" note was found; its count is not compared with the
    // written one.
    if (!verified)
        return {TOutcome::Programmed, *written, false,
                "Programmiert: " + count + " geschrieben, nicht gepr\u00FCft."};
    return {TOutcome::Programmed, *written, true,
            "Programmiert: " + count + " geschrieben und gepr\u00FCft."};
}

} // namespace quorvel
