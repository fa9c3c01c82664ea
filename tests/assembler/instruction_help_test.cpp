// The instruction help: its text, its tables against the instruction set
// reference, and help for every instruction word that the AVR rules colour.
#include "assembly/instruction_data.h"
#include "assembly/instruction_help.h"

#include "highlighter/rule_highlighter.h"
#include "rules/avr_rules.h"
#include "tests/support/shared_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

const TInstructionHelp& Help() {
    return TInstructionHelp::BuiltIn();
}

TEST(InstructionHelp, TextsNameFormsOperationFlagsSizeAndCycles) {
    struct Case {
        const char* word;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"ldi",
         "LDI Rd, K — Lade Konstante: Rd ← K; Flags: keine; 1 Wort, 1 Takt; nur r16 bis r31"},
        {"Add", "ADD Rd, Rr — Addiere zwei Register: Rd ← Rd + Rr; Flags: HSVNZC; 1 Wort, 1 Takt"},
        {"NOP", "NOP — Tue nichts; Flags: keine; 1 Wort, 1 Takt"},
        {"jmp", "JMP k — Springe absolut: PC ← k; Flags: keine; 2 Wörter, 3 Takte; "
                "nur bei mehr als 8 KiB Flash"},
        {"des", "DES K — Ein Schritt der DES-Verschlüsselung: if (H = 0) then R15:R0 ← "
                "Encrypt(R15:R0, K) if (H = 1) then R15:R0 ← Decrypt(R15:R0, K); Flags: keine; "
                "1 Wort, 1/2 Takte (AVRxm); nur XMEGA"},
        {"bset", "BSET s — Setze Statusbit: SREG(s) ← 1; Flags: das gewählte Statusbit; 1 Wort, "
                 "1 Takt; s = 0 bis 7 für C, Z, N, V, S, H, T, I"},
        {"sleep",
         "SLEEP — Gehe in den Schlafmodus: sleep mode defined by the MCU control register; "
         "Flags: keine; 1 Wort, 1 Takt"},
        {"label", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Help().HelpText(c.word), c.text) << c.word;
}

TEST(InstructionHelp, EveryFormHasALineAndOtherCoresShowWhereTheyDiffer) {
    const std::string text = Help().HelpText("ld");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8) << "nine forms of LD";
    EXPECT_NE(text.find("LD Rd, -X — Lade indirekt aus dem Datenspeicher: X ← X - 1, Rd ← (X); "
                        "Flags: keine; 1 Wort, 2 Takte (AVRxm: 3, AVRrc: 2/3); ab Architektur 2\n"),
              std::string::npos)
        << text;
}

TEST(InstructionHelp, MalformedRowsAreRefusedWithTheirLine) {
    EXPECT_THROW(TInstructionHelp("# comment\nADD\tRd, Rr\n", ""), std::runtime_error);
    EXPECT_THROW(TInstructionHelp("", "ADD\n"), std::runtime_error);
    try {
        TInstructionHelp("ADD\t\t\t\t\t\t\t\t\n\nX\n", "");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(InstructionHelp, EveryMnemonicHasADescription) {
    for (const TInstructionForm& form : Help().Forms())
        EXPECT_FALSE(Help().Description(form.mnemonic).empty()) << form.mnemonic;
}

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

std::vector<std::vector<std::string>> Rows(std::istream& in) {
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TEST(InstructionHelp, FactsAreTheReferences) {
    const std::filesystem::path reference =
        std::filesystem::path(QUORVEL_REFERENCE_DIR) / "avr-instructions.tsv";
    if (const std::string missing = testing::MissingSharedFile(reference, "reference");
        !missing.empty())
        GTEST_SKIP() << missing;
    std::ifstream in(reference, std::ios::binary);
    std::vector<std::vector<std::string>> expected = Rows(in);
    ASSERT_FALSE(expected.empty());
    expected.erase(expected.begin()); // the column names
    std::istringstream builtIn{std::string(InstructionFactsTable())};
    const std::vector<std::vector<std::string>> rows = Rows(builtIn);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_GE(expected[i].size(), 9U);
        ASSERT_GE(rows[i].size(), 9U);
        for (std::size_t column = 0; column < 9; ++column)
            EXPECT_EQ(rows[i][column], expected[i][column])
                << "row " << i + 1 << ", column " << column + 1;
        const TInstructionForm& form = Help().Forms()[i];
        EXPECT_EQ(form.mnemonic, expected[i][0]);
        EXPECT_EQ(form.operation, expected[i][2]);
        EXPECT_EQ(form.cycles[3], expected[i][8]);
    }
}

} // namespace
} // namespace quorvel
