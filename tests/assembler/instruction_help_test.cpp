// The instruction help: its text, the form it picks, the names it is for, its
// tables against the instruction set reference (the German texts against the
// reference's cells they are made from), and help for every instruction word
// that the AVR rules colour.
#include "assembly/instruction_data.h"
#include "assembly/instruction_help.h"
#include "assembly/instruction_line.h"

#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "tests/support/shared_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

// Shortcut to the built-in help that every test here uses.
const TInstructionHelp& Help() {
    return TInstructionHelp::BuiltIn();
}

// Each case gives a word, its operands and the full expected text. The text has the form line with
// its German description and operation, then flags with size and cycles, then operand ranges,
// notes and availability, each line only when present. Words match in any case, and a label or an
// empty word gives an empty text.
TEST(InstructionHelp, TextsNameFormOperationFlagsSizeCyclesRangesNotesAndAvailability) {
    struct Case {
        const char* word;
        const char* operands;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"ldi", "r16, 1",
         "LDI Rd, K — Lade Konstante: Rd ← K\n"
         "Flags: keine; 1 Wort, 1 Takt\n"
         "Operanden: K = 0 bis 255\n"
         "Hinweis: nur r16 bis r31"},
        {"Add", "",
         "ADD Rd, Rr — Addiere zwei Register: Rd ← Rd + Rr\nFlags: HSVNZC; 1 Wort, 1 Takt"},
        {"NOP", "", "NOP — Tue nichts\nFlags: keine; 1 Wort, 1 Takt"},
        {"cbr", "r16, 3",
         "CBR Rd, K — Lösche Bits im Register: Rd ← Rd & (0xff - K)\n"
         "Flags: SVNZ; 1 Wort, 1 Takt\n"
         "Operanden: K = 0 bis 255\n"
         "Hinweis: gleicher Code wie andi Rd, (0xff - K); nur r16 bis r31"},
        {"jmp", "main",
         "JMP k — Springe absolut: PC ← k\n"
         "Flags: keine; 2 Wörter, 3 Takte\n"
         "Operanden: k = 0 bis 4M (in Wörtern, 22 Bit)\n"
         "Verfügbar: Bausteine mit mehr als 8 KiB Flash (ab AVR3)"},
        {"des", "5",
         "DES K — Ein Schritt der DES-Verschlüsselung: if (H = 0) then R15:R0 ← "
         "Encrypt(R15:R0, K) if (H = 1) then R15:R0 ← Decrypt(R15:R0, K)\n"
         "Flags: keine; 1 Wort, 1/2 Takte (AVRxm)\n"
         "Operanden: K = 0 bis 15\n"
         "Verfügbar: nur XMEGA"},
        {"breq", "loop",
         "BREQ k — Verzweige bei Gleichheit: if(Z=1) then PC ← PC + k + 1\n"
         "Flags: keine; 1 Wort, 1/2 Takte\n"
         "Operanden: k = -64 bis 63 (in Wörtern, ab PC + 1)\n"
         "Hinweis: gleicher Code wie brbs 1, k (Z Null)"},
        // Worded by the facts in English: the help words them in German.
        {"sleep", "",
         "SLEEP — Gehe in den Schlafmodus: schläft in dem Modus, den das MCU-Steuerregister "
         "festlegt\nFlags: keine; 1 Wort, 1 Takt"},
        {"WDR", "",
         "WDR — Setze den Watchdog zurück: der Watchdog-Timer beginnt von vorn\n"
         "Flags: keine; 1 Wort, 1 Takt"},
        {"label", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Help().HelpText(c.word, c.operands), c.text) << c.word;
}

// Only the first line is compared, because the operands choose the form: "r16, X+" gives LD Rd, X+
// and "r0,-y" gives LD Rd, -Y, ignoring spaces and case. "Z + 3" fits Z+q.
TEST(InstructionHelp, ShowsTheFormTheOperandsFitAndNamesTheOthers) {
    struct Case {
        const char* word;
        const char* operands;
        const char* firstLine;
    };
    const std::vector<Case> cases = {
        {"ld", "r16, X+", "LD Rd, X+ — Lade indirekt aus dem Datenspeicher: Rd ← (X), X ← X + 1"},
        {"LD", "r0,-y", "LD Rd, -Y — Lade indirekt aus dem Datenspeicher: Y ← Y - 1 Rd ← (Y)"},
        {"ld", "r1, z", "LD Rd, Z — Lade indirekt aus dem Datenspeicher: Rd ← (Z)"},
        {"ldd", "r1, Z + 3", "LDD Rd, Z+q — Lade indirekt mit Versatz: Rd ← (Z+q)"},
        {"st", "y+, r5",
         "ST Y+, Rr — Speichere indirekt in den Datenspeicher: (Y) ← Rr, Y ← Y + 1"},
        {"lpm", "", "LPM — Lade aus dem Programmspeicher: R0 ← (Z)"},
        {"lpm", "r16, Z+", "LPM Rd, Z+ — Lade aus dem Programmspeicher: Rd ← (Z), Z ← Z + 1"},
        // XL is a register, not the pointer X; an operand that fits no form
        // shows the first.
        {"ld", "r16, XL", "LD Rd, X — Lade indirekt aus dem Datenspeicher: Rd ← (X)"},
        {"ld", "r16", "LD Rd, X — Lade indirekt aus dem Datenspeicher: Rd ← (X)"},
    };
    for (const Case& c : cases) {
        const std::string text = Help().HelpText(c.word, c.operands);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine) << c.word << " " << c.operands;
    }

    // For this one form, the text names the cores whose cycles differ and lists every other LD
    // form on one line. The size check shows that only one form is written out in full.
    const std::string ld = Help().HelpText("ld", "r16, -X");
    // The cores whose cycles differ from the classic ones' are named.
    EXPECT_NE(ld.find("\nFlags: keine; 1 Wort, 2 Takte (AVRxm: 3, AVRrc: 2/3)\n"),
              std::string::npos)
        << ld;
    EXPECT_NE(ld.find("\nWeitere Formen: LD Rd, X · LD Rd, X+ · LD Rd, Y · LD Rd, Y+ · LD Rd, -Y · "
                      "LD Rd, Z · LD Rd, Z+ · LD Rd, -Z"),
              std::string::npos)
        << ld;
    EXPECT_LT(ld.size(), 400U) << "one form in full, not all nine";
}

// HelpAt gives help only when the column lies inside a whole instruction word in the instruction
// position, that is, after any labels ending in colons. It gives none in a comment, an operand, a
// label's name, a directive or its arguments, or a longer word containing an instruction name.
// Column 3 of "    ldi" is a blank, and column 3 of "nop" lies past the end. The test checks both
// that the help starts with the expected form and that it is empty exactly when the form is.
TEST(InstructionHelp, IsForAWholeNameInTheInstructionPosition) {
    struct Case {
        const char* line;
        int column;
        const char* form; // the help's start, or "" for none
    };
    const std::vector<Case> cases = {
        {"    ldi r16, 1 ; ldi", 4, "LDI Rd, K"},
        {"    ldi r16, 1 ; ldi", 6, "LDI Rd, K"},
        {"    ldi r16, 1 ; ldi", 17, ""}, // in the comment
        {"    ldi r16, 1 ; ldi", 8, ""},  // an operand
        {"    ldi r16, 1 ; ldi", 3, ""},  // a blank
        {"Yr_Clr_1s: clr r16", 3, ""},    // part of a label's name
        {"Yr_Clr_1s: clr r16", 11, "CLR Rd"},
        {"sec_count: .byte 1", 0, ""},
        {"sec_count: .byte 1", 12, ""},
        {".equ D_NOP = 1", 7, ""},
        {".equ nop = 1", 5, ""},
        {"ldi: nop", 1, ""},
        {"ldi: nop", 6, "NOP"},
        {"a:b: ld r16, Y+", 5, "LD Rd, Y+"},
        {"  rjmp nop_loop", 8, ""},
        {"  my_nop r16", 4, ""},
        {"#define sec 1", 1, ""},
        {"; sec", 2, ""},
        {"  ld r16, Z ; ld r0, X+", 3, "LD Rd, Z"},
        {"  cpi r16, ';' ; sec", 3, "CPI Rd, K"},
        {"nop", 3, ""}, // past the line's end
    };
    for (const Case& c : cases) {
        const std::string help = Help().HelpAt(c.line, c.column);
        EXPECT_EQ(help.substr(0, std::string_view(c.form).size()), c.form)
            << c.line << " at " << c.column;
        EXPECT_EQ(help.empty(), *c.form == '\0') << c.line << " at " << c.column;
    }
}

// Blank input gives no operands. Blanks around an operand are trimmed, and a trailing comma gives
// an empty last operand.
TEST(InstructionHelp, OperandsSplitAtCommasOutsideBracketsAndQuotes) {
    using Split = std::vector<std::string_view>;
    EXPECT_EQ(SplitOperands(""), Split{});
    EXPECT_EQ(SplitOperands("  "), Split{});
    EXPECT_EQ(SplitOperands(" r16 , low(a, b)"), (Split{"r16", "low(a, b)"}));
    EXPECT_EQ(SplitOperands("r16, ','"), (Split{"r16", "','"}));
    EXPECT_EQ(SplitOperands("r16,"), (Split{"r16", ""}));
}

TEST(InstructionHelp, MalformedRowsAreRefusedWithTheirLine) {
    EXPECT_THROW(TInstructionHelp("# comment\nADD\tRd, Rr\n", ""), std::runtime_error);
    EXPECT_THROW(TInstructionHelp("", "ADD\n"), std::runtime_error);
    try {
        // Sixteen cells pass; a row of the reference's twelve alone does not.
        TInstructionHelp("ADD" + std::string(15, '\t') + "\n\nADD" + std::string(11, '\t') + "\n",
                         "");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(InstructionHelp, EveryMnemonicHasADescription) {
    for (const TInstructionForm& form : Help().Forms())
        EXPECT_FALSE(Help().Description(form.mnemonic).empty()) << form.mnemonic;
}

// Loads the AVR highlighting rules and, in the four instruction keyword groups, collects every
// word that has no help. That set must equal exactly the pointer-operand forms and espm. A new
// instruction word without help fails this test, and so does one of these words gaining help.
TEST(InstructionHelp, EveryInstructionWordOfTheRulesHasHelp) {
    TRuleHighlighter rules;
    rules.SetSyntax(AvrRuleMarkup());
    const std::set<std::string> instructionGroups = {"Arithmetic & Logic", "Branches",
                                                     "Data Transfer", "Bit & Bit-Test"};
    // Operand forms of the pointer registers, and a word the reference does not know.
    const std::set<std::string> notInstructions = {"x",   "-x", "x+", "y",  "-y",  "y+",
                                                   "y+q", "z",  "-z", "z+", "z+q", "espm"};
    std::set<std::string> withoutHelp;
    int groups = 0;
    for (const auto& group : rules.RootRange().KW()) {
        if (!instructionGroups.contains(group->Name))
            continue;
        ++groups;
        for (const std::string& word : group->W)
            if (Help().HelpText(word).empty())
                withoutHelp.insert(word);
    }
    EXPECT_EQ(groups, 4);
    EXPECT_EQ(withoutHelp, notInstructions);
}

/// The rows of a table (comments and empty lines left out), each as its line
/// and its cells.
struct TRow {
    // The whole line, kept for byte-for-byte comparison with the reference.
    std::string line;
    std::vector<std::string> cells;
};

// Lines that are empty or start with '#' are skipped, and cells are split at tabs. Splitting with
// getline drops empty cells at a row's end, so every row is resized to sixteen cells and indexes
// up to 15 stay valid.
std::vector<TRow> Rows(std::istream& in) {
    std::vector<TRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        TRow row{line, {}};
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '\t'))
            row.cells.push_back(cell);
        row.cells.resize(16); // empty cells at a row's end
        rows.push_back(row);
    }
    return rows;
}

std::vector<TRow> BuiltInRows() {
    std::istringstream builtIn{std::string(InstructionFactsTable())};
    return Rows(builtIn);
}

/// The reference's columns of a built-in row, as the line they make.
std::string ReferencePart(const std::string& line) {
    // Steps past twelve tabs, leaving end just after the twelfth, then drops that tab. The result
    // is the first twelve cells, the reference's columns, which come before the German ones.
    std::size_t end = 0;
    for (int column = 0; column < 12; ++column)
        end = line.find('\t', end) + 1;
    return line.substr(0, end - 1);
}

// Skips when the shared reference file is missing. The reference's first row holds the column
// names and is dropped. Then, row by row in the same order, each built-in row's first twelve cells
// must equal the reference line exactly. The form at the same index must carry that row's
// mnemonic, operation and fourth cycle column.
TEST(InstructionHelp, FactsAreTheReferencesByteForByte) {
    const std::filesystem::path reference =
        std::filesystem::path(QUORVEL_REFERENCE_DIR) / "avr-instructions.tsv";
    if (const std::string missing = testing::MissingSharedFile(reference, "reference");
        !missing.empty())
        GTEST_SKIP() << missing;
    std::ifstream in(reference, std::ios::binary);
    std::vector<TRow> expected = Rows(in);
    ASSERT_FALSE(expected.empty());
    expected.erase(expected.begin()); // the column names
    const std::vector<TRow> rows = BuiltInRows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(ReferencePart(rows[i].line), expected[i].line) << "row " << i + 1;
        const TInstructionForm& form = Help().Forms()[i];
        EXPECT_EQ(form.mnemonic, expected[i].cells[0]);
        EXPECT_EQ(form.operation, expected[i].cells[2]);
        EXPECT_EQ(form.cycles[3], expected[i].cells[8]);
    }
}

/// What a text states that a translation must keep, in order: its numbers
/// (hexadecimal ones whole, a sign that stands before one) and its names
/// with two capitals or more ("AVR25", "XMEGA", "KiB", "PC").
std::vector<std::string> FactsOf(const std::string& text) {
    // The text is walked in runs of letters and digits. A run with at least two capitals is kept
    // whole, and then each digit sequence inside it is added as well, "0x" numbers with their hex
    // digits. So "AVR25" gives AVR25 and then 25.
    std::vector<std::string> facts;
    const auto alnum = [&](std::size_t i) {
        return i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]));
    };
    for (std::size_t i = 0; i < text.size();) {
        if (!alnum(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (alnum(end))
            ++end;
        const std::string word = text.substr(i, end - i);
        if (std::count_if(word.begin(), word.end(), [](char c) { return std::isupper(c); }) >= 2)
            facts.push_back(word);
        for (std::size_t at = 0; at < word.size();) {
            if (!std::isdigit(static_cast<unsigned char>(word[at]))) {
                ++at;
                continue;
            }
            std::size_t to = at;
            if (word.compare(at, 2, "0x") == 0) {
                to += 2;
                while (to < word.size() && std::isxdigit(static_cast<unsigned char>(word[to])))
                    ++to;
            } else {
                while (to < word.size() && std::isdigit(static_cast<unsigned char>(word[to])))
                    ++to;
            }
            // A minus counts only when it comes right before a run starting with a digit and does
            // not itself follow a letter or digit. So "-64" keeps its sign, but "0-7" gives 0 and
            // 7.
            const bool negative =
                at == 0 && i > 0 && text[i - 1] == '-' && (i < 2 || !alnum(i - 2));
            std::string fact(negative ? "-" : "");
            fact += word.substr(at, to - at);
            facts.push_back(fact);
            at = to;
        }
        i = end;
    }
    return facts;
}

TEST(InstructionHelp, GermanTextsKeepEveryFactOfTheirReferenceCells) {
    // The reference's "available on", "constraints and notes", "operand
    // ranges" and worded operation, beside the German text made from each.
    const std::regex sameCode(R"(same code as ([^;]*?)(?: \([A-Z] [^()]*\))?(?:;|$))");
    for (const TRow& row : BuiltInRows()) {
        const std::vector<std::string>& cells = row.cells;
        // Each pair is an English reference column and the German column made from it. The German
        // cell must hold the same facts in the same order. It must be empty exactly when the
        // English one is empty or "all". It must also repeat each "same code as" target after
        // "gleicher Code wie".
        const std::pair<std::size_t, std::size_t> columns[] = {{9, 12}, {10, 13}, {11, 14}};
        for (const auto& [english, german] : columns) {
            const std::string& from = cells[english];
            const std::string& to = cells[german];
            EXPECT_EQ(FactsOf(to), FactsOf(from)) << row.line;
            EXPECT_EQ(to.empty(), from.empty() || from == "all") << row.line;
            for (std::sregex_iterator code(from.begin(), from.end(), sameCode), end; code != end;
                 ++code) {
                EXPECT_NE(to.find("gleicher Code wie " + (*code)[1].str()), std::string::npos)
                    << row.line;
            }
        }
        // Column 15, when filled, is the German wording of the operation in column 2 and must keep
        // its facts.
        if (!cells[15].empty()) {
            EXPECT_EQ(FactsOf(cells[15]), FactsOf(cells[2])) << row.line;
        }
    }
    // The check itself: the garbled note lost "(0xff - K)".
    EXPECT_NE(FactsOf("gleicher Code wie andi Rd,; nur r16 bis r31"),
              FactsOf("same code as andi Rd, (0xff - K); d = 16..31"));
    // A worked sample: "ATtiny13" has two capitals, so it is kept whole and then yields 13. "-64"
    // keeps its sign, and 0x40 and 0xbf stay whole.
    EXPECT_EQ(FactsOf("k = -64..63, AVR25 (ATtiny13/25), 0x40..0xbf, 0-7"),
              (std::vector<std::string>{"-64", "63", "AVR25", "25", "ATtiny13", "13", "25", "0x40",
                                        "0xbf", "0", "7"}));
}

} // namespace
} // namespace quorvel
