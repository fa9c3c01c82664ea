// Reading the assembler's output: its messages, the segment usage and the
// German closing line of a run.
#include "assembly/assembler_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using enum TMessageKind;

// Each line is parsed on its own and must give exactly the listed messages: a file, a line number
// above zero in parentheses, then the kind and its colon. The file name may hold spaces and
// parentheses, a trailing carriage return is dropped, and the text after the kind keeps its own
// colons, as in "x : y". A missing, zero or non-numeric line number gives no message. So do a
// missing file, a kind word not followed by its colon, and any other line.
TEST(AssemblerOutput, MessagesAreReadAndEveryOtherLineIsNot) {
    struct Case {
        std::string line;
        std::vector<TAssemblerMessage> messages;
    };
    const std::vector<Case> cases = {
        {"bad.asm(3) : Error   : Unknown mnemonic/macro: foo",
         {{Error, "bad.asm", 3, "Unknown mnemonic/macro: foo"}}},
        {"warn.asm(12) : Warning : Constant out of range (-128 <= k <= 255). Will be masked",
         {{Warning, "warn.asm", 12, "Constant out of range (-128 <= k <= 255). Will be masked"}}},
        {"/tmp/a b (1)/Prüfung (2).asm(7) : Error   : x : y\r",
         {{Error, "/tmp/a b (1)/Prüfung (2).asm", 7, "x : y"}}},
        {"/usr/share/avra/m8def.inc(44) : PRAGMA PARTINC directive currently ignored", {}},
        {"AVRA: advanced AVR macro assembler (version 1.4.2)", {}},
        {"Assembly aborted with 2 errors and 1 warnings.", {}},
        {"x.asm() : Error   : no line", {}},
        {"x.asm(0) : Error   : line zero", {}},
        {"x.asm(3x) : Error   : not a number", {}},
        {"x.asm(3) : Errors are many", {}},
        {"(3) : Error   : no file", {}},
        {"Error: something without a place", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAssemblerOutput(c.line).messages, c.messages) << c.line;
}

// A failed run as the assembler prints it, errors and warnings out of line order.
constexpr const char* kFailedRun =
    "AVRA: advanced AVR macro assembler (version 1.4.2)\n"
    "Pass 1...\n"
    "Pass 2...\n"
    "done\n\n\n"
    "Assembly aborted with 2 errors and 1 warnings.\n"
    "bad3.asm(4) : Error   : Found no label/variable/constant named nowhere\n"
    "bad3.asm(3) : Warning : Constant out of range\n"
    "inc.inc(2) : Error   : ldi can only use a high register (r16 - r31)\n";

TEST(AssemblerOutput, FailedRunKeepsTheOrderAndCounts) {
    const TAssemblerReport report = ParseAssemblerOutput(kFailedRun);
    ASSERT_EQ(report.messages.size(), 3U);
    EXPECT_EQ(report.messages[0].line, 4);
    EXPECT_EQ(report.messages[1].kind, Warning);
    EXPECT_EQ(report.messages[2].file, "inc.inc");
    EXPECT_EQ(report.Count(Error), 2);
    EXPECT_EQ(report.Count(Warning), 1);
    EXPECT_FALSE(report.usage);
    EXPECT_EQ(SummaryLine(report, false), "2 Fehler, 1 Warnung.");
}

// The lines end in CRLF here. The usage block gives code words and bytes, data bytes and EEPROM
// bytes, and the warnings before it are still counted. With true, the summary starts with "Fertig"
// and lists the sizes before the warnings.
TEST(AssemblerOutput, SegmentUsageMakesTheClosingLine) {
    const std::string output =
        "/usr/share/avra/m8def.inc(44) : PRAGMA PARTINC directive currently ignored\r\n"
        "Assembly complete with no errors (2 warnings).\r\n"
        "x.asm(2) : Warning : a\r\n"
        "x.asm(3) : Warning : b\r\n"
        "Segment usage:\r\n"
        "   Code      :        20 words (40 bytes)\r\n"
        "   Data      :         4 bytes\r\n"
        "   EEPROM    :         1 bytes\r\n";
    const TAssemblerReport report = ParseAssemblerOutput(output);
    ASSERT_TRUE(report.usage);
    EXPECT_EQ(report.usage->codeWords, 20);
    EXPECT_EQ(report.usage->codeBytes, 40);
    EXPECT_EQ(report.usage->dataBytes, 4);
    EXPECT_EQ(report.usage->eepromBytes, 1);
    EXPECT_EQ(SummaryLine(report, true),
              "Fertig: 20 Wörter Code (40 Bytes), 4 Bytes Daten, 1 Byte EEPROM, 2 Warnungen.");
}

// Checks singular and plural. One word becomes "Wort", and one error is "1 Fehler". Zero takes the
// plural, as in "0 Bytes" and "0 Warnungen". A default report, which has no usage, still gives a
// Fertig line with every size zero.
TEST(AssemblerOutput, ClosingLinesCountInTheRightNumber) {
    TAssemblerReport report;
    report.usage = TSegmentUsage{1, 2, 0, 0};
    EXPECT_EQ(SummaryLine(report, true),
              "Fertig: 1 Wort Code (2 Bytes), 0 Bytes Daten, 0 Bytes EEPROM, 0 Warnungen.");
    report.messages = {{Error, "a", 1, "x"}};
    EXPECT_EQ(SummaryLine(report, false), "1 Fehler, 0 Warnungen.");
    EXPECT_EQ(SummaryLine(TAssemblerReport{}, true),
              "Fertig: 0 Wörter Code (0 Bytes), 0 Bytes Daten, 0 Bytes EEPROM, 0 Warnungen.")
        << "a run that ends before its usage block";
}

} // namespace
} // namespace quorvel
