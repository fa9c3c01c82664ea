// What avrdude's output says: the bytes written and verified, or the failure
// named in words. The outputs are avrdude 7.1's own, from runs against the
// simulated board, a missing or wrong port and programmers not connected
// (long lists shortened).
#include "programming/avrdude_output.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorvel;
using TOutcome = TProgrammingOutcome;

namespace {

// This successful run also prints an "OS error" line, so such a line alone must not turn a run
// with exit code 0 into a failure.
constexpr const char* kWrittenAndVerified = R"(
avrdude: AVR device initialized and ready to accept instructions
avrdude: device signature = 0x1e950f (probably m328p)
avrdude: Note: flash memory has been specified, an erase cycle will be performed.
         To disable this feature, specify the -D option.
avrdude: erasing chip
avrdude: reading input file prog.hex for flash
         with 8 bytes in 1 section within [0, 7]
         using 1 page and 120 pad bytes
avrdude: writing 8 bytes flash ...

Writing | ################################################## | 100% 0.06s

avrdude: 8 bytes of flash written
avrdude: verifying flash memory against prog.hex

Reading | ################################################## | 100% 0.03s

avrdude: 8 bytes of flash verified
avrdude OS error: ioctl("TIOCMGET"): Inappropriate ioctl for device

avrdude done.  Thank you.
)";

// Each case is one output with its exit code, the expected outcome and the German summary. The
// name labels a failing expectation.
struct TCase {
    const char* name;
    std::string output;
    int exitCode;
    TOutcome outcome;
    std::string summary;
};

// Each LF becomes CRLF. The search resumes at at + 2, past the inserted pair, so no LF is
// converted twice. For example, "a\nb" becomes "a\r\nb", and the next search starts at 'b'.
std::string WithCrLf(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
    return text;
}

// A run counts as Programmed only when a "bytes of flash written" count is read. A "verified" line
// then chooses between "und geprüft" and "nicht geprüft", and a count of one gives the singular
// "Byte". No output, a count too large to hold, or EEPROM lines alone fall back to Finished.
TEST(AvrdudeOutput, ARunThatWroteTheProgramSaysHowMuch) {
    const TCase cases[] = {
        {"written and verified", kWrittenAndVerified, 0, TOutcome::Programmed,
         "Programmiert: 8 Bytes geschrieben und gepr\u00FCft."},
        {"CR LF line ends", WithCrLf(kWrittenAndVerified), 0, TOutcome::Programmed,
         "Programmiert: 8 Bytes geschrieben und gepr\u00FCft."},
        {"not verified (-V)",
         "avrdude: writing 1234 bytes flash ...\n"
         "avrdude: 1234 bytes of flash written\n\navrdude done.  Thank you.\n",
         0, TOutcome::Programmed, "Programmiert: 1234 Bytes geschrieben, nicht gepr\u00FCft."},
        {"one byte", "avrdude: 1 byte of flash written\navrdude: 1 byte of flash verified\n", 0,
         TOutcome::Programmed, "Programmiert: 1 Byte geschrieben und gepr\u00FCft."},
        {"nothing said (-q -q)", "", 0, TOutcome::Finished, "avrdude ist ohne Fehler fertig."},
        {"a count no flash holds", "avrdude: 99999999999999999999999 bytes of flash written\n", 0,
         TOutcome::Finished, "avrdude ist ohne Fehler fertig."},
        {"the EEPROM only",
         "avrdude: 16 bytes of eeprom written\navrdude: 16 bytes of eeprom verified\n", 0,
         TOutcome::Finished, "avrdude ist ohne Fehler fertig."},
    };
    for (const TCase& c : cases) {
        const TProgrammingResult result = ReadAvrdudeOutput(c.output, c.exitCode);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.summary, c.summary) << c.name;
    }
    // Besides the summary, the parsed count and the verified flag are exposed as fields.
    const TProgrammingResult result = ReadAvrdudeOutput(kWrittenAndVerified, 0);
    EXPECT_EQ(result.bytesWritten, 8);
    EXPECT_TRUE(result.verified);
}

TEST(AvrdudeOutput, AFailedRunIsNamedInWords) {
    // This output ends with "unable to open programmer", yet the expected outcome is NoAnswer: the
    // not-in-sync lines decide the outcome, not the final line.
    const std::string notInSync =
        "avrdude OS error: ioctl(\"TIOCMGET\"): Inappropriate ioctl for device\n"
        "avrdude error: programmer is not responding\n"
        "avrdude warning: attempt 1 of 10: not in sync: resp=0x00\n"
        "avrdude error: programmer is not responding\n"
        "avrdude warning: attempt 10 of 10: not in sync: resp=0x00\n"
        "avrdude error: unable to open programmer arduino on port /dev/ttyUSB0\n\n"
        "avrdude done.  Thank you.\n";
    // The wrong-signature summary turns 0x1e950f into "1E 95 0F" and names the probable part, then
    // the expected part and its signature as printed. A failed initialization and an all-zero
    // signature both give NoAnswer. A verify error names the address from its "at addr" line. The
    // port cases differ only in the OS error text after the port. The .hex path is taken from the
    // OS error line, not from the "reading input file" line. Any other "avrdude error:" text is
    // quoted as is. With no output at all, the summary names the exit code.
    const TCase cases[] = {
        {"wrong signature",
         "avrdude: AVR device initialized and ready to accept instructions\n"
         "avrdude: device signature = 0x1e950f (probably m328p)\n"
         "avrdude error: expected signature for ATmega168 is 1E 94 06\n"
         "        double check chip or use -F to override this check\n\n"
         "avrdude done.  Thank you.\n",
         1, TOutcome::WrongSignature,
         "Nicht programmiert: falsche Signatur, der Chip meldet 1E 95 0F (m328p), erwartet war "
         "ATmega168 (1E 94 06)."},
        {"the bootloader does not answer", notInSync, 1, TOutcome::NoAnswer,
         "Nicht programmiert: keine Antwort vom Chip (Verbindung, Anschluss und Baudrate "
         "pr\u00FCfen)."},
        {"the chip does not answer the programmer",
         "avrdude error: initialization failed, rc=-1\n"
         "        - double check the connections and try again\n"
         "        - use -B to set lower ISP clock frequency, e.g. -B 125kHz\n"
         "        - use -F to override this check\n\navrdude done.  Thank you.\n",
         1, TOutcome::NoAnswer,
         "Nicht programmiert: keine Antwort vom Chip (Verbindung, Anschluss und Baudrate "
         "pr\u00FCfen)."},
        {"no signature at all",
         "avrdude: device signature = 0x000000\n"
         "avrdude error: Yikes!  Invalid device signature.\n"
         "        Double check connections and try again, or use -F to override\n"
         "        this check.\n",
         1, TOutcome::NoAnswer,
         "Nicht programmiert: keine Antwort vom Chip (Verbindung, Anschluss und Baudrate "
         "pr\u00FCfen)."},
        {"verify error",
         "avrdude: 8 bytes of flash written\n"
         "avrdude: verifying flash memory against prog.hex\n"
         "avrdude warning: verification mismatch\n"
         "        device 0x0f != input 0x1f at addr 0x0000 (error)\n"
         "avrdude error: verification mismatch\n\navrdude done.  Thank you.\n",
         1, TOutcome::VerifyError,
         "Nicht programmiert: die Pr\u00FCfung fand einen anderen Inhalt im Flash ab Adresse "
         "0x0000."},
        {"no such port",
         "avrdude OS error: cannot open port /dev/ttyUSB7: No such file or directory\n"
         "avrdude error: unable to open programmer arduino on port /dev/ttyUSB7\n\n"
         "avrdude done.  Thank you.\n",
         1, TOutcome::NoSuchPort,
         "Nicht programmiert: den Anschluss \u201E/dev/ttyUSB7\u201C gibt es nicht."},
        {"the port is a regular file",
         "avrdude OS error: cannot set attributes for port /home/u/prog.asm: Inappropriate ioctl "
         "for device\n"
         "avrdude error: unable to open programmer arduino on port /home/u/prog.asm\n",
         1, TOutcome::PortNotSerial,
         "Nicht programmiert: \u201E/home/u/prog.asm\u201C ist kein serieller Anschluss."},
        {"a port of another user",
         "avrdude OS error: cannot open port /dev/ttyACM0: Permission denied\n"
         "avrdude error: unable to open programmer arduino on port /dev/ttyACM0\n",
         1, TOutcome::PortNotPermitted,
         "Nicht programmiert: kein Zugriff auf den Anschluss \u201E/dev/ttyACM0\u201C "
         "(geh\u00F6rt der Benutzer zur Gruppe \u201Edialout\u201C?)."},
        {"a port that is busy",
         "avrdude OS error: cannot open port /dev/ttyACM0: Device or resource busy\n", 1,
         TOutcome::PortNotOpened,
         "Nicht programmiert: der Anschluss \u201E/dev/ttyACM0\u201C l\u00E4sst sich nicht "
         "\u00F6ffnen (Device or resource busy)."},
        {"unknown device",
         "\navrdude error: AVR part m9999 not found\n\nValid parts are:\n"
         "  uc3a0512   = AT32UC3A0512\n  m328p      = ATmega328P\n\n"
         "avrdude done.  Thank you.\n",
         1, TOutcome::UnknownDevice,
         "Nicht programmiert: avrdude kennt das Ger\u00E4t \u201Em9999\u201C nicht."},
        {"program larger than the flash",
         "avrdude: erasing chip\n"
         "avrdude error: address 0x8010 out of range at line 33 of /home/u/big.hex\n"
         "avrdude error: read from file /home/u/big.hex failed\n",
         1, TOutcome::ProgramTooLarge,
         "Nicht programmiert: das Programm ist gr\u00F6\u00DFer als der Flash des Chips "
         "(Adresse 0x8010 liegt dahinter)."},
        {"the .hex cannot be read",
         "avrdude: reading input file a.hex for flash\n"
         "avrdude OS error: file /home/u/prog.hex is not readable: No such file or directory\n",
         1, TOutcome::HexNotReadable,
         "Nicht programmiert: die Datei \u201E/home/u/prog.hex\u201C l\u00E4sst sich nicht "
         "lesen."},
        {"no programmer found",
         "avrdude error: cannot find USB device with vid=0x16c0 pid=0x5dc "
         "vendor='www.fischl.de' product='USBasp'\n"
         "avrdude error: unable to open programmer usbasp on port usb\n\n"
         "avrdude done.  Thank you.\n",
         1, TOutcome::ProgrammerNotFound,
         "Nicht programmiert: kein Programmer gefunden (ist \u201Eusbasp\u201C "
         "angeschlossen?)."},
        {"unknown programmer",
         "\navrdude error: cannot find programmer id usbsap\n\nValid programmers are:\n"
         "  2232hio            = 2232hio based on FT2232H with buffer and LEDs\n",
         1, TOutcome::UnknownProgrammer,
         "Nicht programmiert: avrdude kennt den Programmer \u201Eusbsap\u201C nicht."},
        {"another error",
         "avrdude: reading input file x\navrdude error: invalid file format 'q' in update "
         "specifier\n",
         1, TOutcome::Failed,
         "Nicht programmiert: avrdude meldet \u201Einvalid file format 'q' in update "
         "specifier\u201C."},
        {"nothing said", "", 3, TOutcome::Failed,
         "Nicht programmiert: avrdude endete mit dem R\u00FCckgabewert 3."},
    };
    // A failed run never reports verified, even when the output shows the flash was written first.
    for (const TCase& c : cases) {
        const TProgrammingResult result = ReadAvrdudeOutput(c.output, c.exitCode);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.summary, c.summary) << c.name;
        EXPECT_FALSE(result.verified) << c.name;
    }
}

} // namespace
