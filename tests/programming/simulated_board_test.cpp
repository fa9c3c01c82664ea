// The real avrdude writes programs the real avra assembled onto a simulated
// ATmega328P board that runs an Arduino bootloader behind a pseudo-terminal;
// the board's flash is then read back and held against the .hex. The bad
// cases take avrdude's own answers through the same reading of its output.
#include "assembly/device_names.h"
#include "programming/avrdude_arguments.h"
#include "programming/avrdude_output.h"
#include "programming/avrdude_program.h"

#include "tests/support/avra_program.h"
#include "tests/support/child_process.h"
#include "tests/support/simulated_board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr const char* kBootloader = QUORVEL_BOARD_BOOTLOADER;
// The bootloader's serial speed on a 16 MHz board.
constexpr const char* kBaudRate = "57600";

// A program of several flash pages: code, and a table behind it.
constexpr const char* kProgram = R"(.include "m328Pdef.inc"
        ldi r16, 0xFF
        out DDRB, r16
        ldi ZL, low(table * 2)
        ldi ZH, high(table * 2)
loop:   lpm r17, Z+
        out PORTB, r17
        rjmp loop
table:
.db "Quorvel schreibt dieses Programm mit avrdude auf ein simuliertes Board. ", 0
.db "Die Tabelle reicht ueber mehrere Seiten des Flash, damit jede Seite zaehlt: ", 0
.db "eins zwei drei vier fuenf sechs sieben acht neun zehn elf zwoelf dreizehn ", 0
.db "vierzehn fuenfzehn sechzehn siebzehn achtzehn neunzehn zwanzig einundzwanzig.", 0
)";

class SimulatedBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        avrdude_ = FindAvrdude().path;
        if (avrdude_.empty())
            GTEST_SKIP() << "avrdude is not installed (scripts/install-deps.sh installs it)";
        if (!fs::exists(kBootloader))
            GTEST_SKIP() << kBootloader << " is missing (Debian package arduino-core-avr)";
        board_ = std::make_unique<test::TSimulatedBoard>(kBootloader);
    }

    /// The program assembled by the real avra in `folder` below the test's own.
    fs::path Assemble(const std::string& folder) {
        const std::string source = folder + "/prog.asm";
        programs_.push_back(std::make_unique<quorvel::testing::TAssembledProgram>(
            std::map<std::string, std::string>{{source, kProgram}}, source));
        EXPECT_TRUE(programs_.back()->Assembled()) << programs_.back()->Output();
        return fs::path(programs_.back()->Source()).replace_extension(".hex");
    }

    /// Writes `hex` into the flash of `part` through the board's port.
    TProgrammingResult Program(const std::string& part, const fs::path& hex,
                               const std::string& port) const {
        const TAvrdudeArguments arguments =
            AvrdudeArguments(part, {"arduino", port, kBaudRate, ""}, hex.string());
        EXPECT_EQ(arguments.error, "");
        const test::TChildRun run =
            test::RunChild(avrdude_, arguments.arguments, folder_.Path(), 120s);
        const TProgrammingResult result = ReadAvrdudeOutput(run.output, run.exitCode);
        output_ = run.output;
        return result;
    }
    TProgrammingResult Program(const std::string& part, const fs::path& hex) const {
        return Program(part, hex, board_->PortPath());
    }

    /// The flash holds every block of `image`.
    static void ExpectHeld(const std::vector<std::uint8_t>& flash, const THexImage& image) {
        for (const THexImage::TRun& run : image.runs) {
            ASSERT_LE(run.address + run.bytes.size(), flash.size());
            const std::vector<std::uint8_t> held(flash.begin() + run.address,
                                                 flash.begin() + run.address +
                                                     static_cast<long>(run.bytes.size()));
            EXPECT_EQ(held, run.bytes) << "at 0x" << std::hex << run.address;
        }
    }

    quorvel::testing::TTempFolder folder_;
    std::vector<std::unique_ptr<quorvel::testing::TAssembledProgram>> programs_;
    std::string avrdude_;
    std::unique_ptr<test::TSimulatedBoard> board_;
    mutable std::string output_;
};

TEST_F(SimulatedBoardTest, TheAssembledProgramLandsInTheBoardsFlash) {
    // A folder with a blank and a colon: the path reaches avrdude whole.
    const fs::path hex = Assemble("Mein Projekt: Blinker");
    const THexImage image = test::ReadHexFile(hex);
    long bytes = 0;
    for (const THexImage::TRun& run : image.runs)
        bytes += static_cast<long>(run.bytes.size());
    ASSERT_GT(bytes, 256);

    const TProgrammingResult result =
        Program(std::string(DeviceNamed("ATmega328P")->programmer), hex);
    EXPECT_EQ(result.outcome, TProgrammingOutcome::Programmed) << output_;
    EXPECT_EQ(result.summary,
              "Programmiert: " + std::to_string(bytes) + " Bytes geschrieben und gepr\u00FCft.");

    const std::vector<std::uint8_t> flash = board_->StopAndReadFlash();
    ExpectHeld(flash, image);
    ExpectHeld(flash, test::ReadHexFile(kBootloader));
    EXPECT_EQ(board_->Fault(), "");
}

TEST_F(SimulatedBoardTest, AChipOfAnotherKindIsRefusedAndKeepsItsFlash) {
    const fs::path hex = Assemble("p");
    const TProgrammingResult result = Program("m168", hex);
    EXPECT_EQ(result.outcome, TProgrammingOutcome::WrongSignature) << output_;
    EXPECT_NE(result.summary.find("1E 95 0F"), std::string::npos) << result.summary;
    const std::vector<std::uint8_t> flash = board_->StopAndReadFlash();
    EXPECT_EQ(flash[0], 0xFF);
}

TEST_F(SimulatedBoardTest, AvrdudesRefusalsAreNamed) {
    const fs::path hex = Assemble("p");
    // One word at 0x8000, just behind the 32 KB flash.
    const fs::path big = folder_.Write("big.hex", ":02800000FFCFB0\n:00000001FF\n");
    const fs::path regularFile = fs::path(programs_.back()->Source());
    const struct {
        std::string part;
        fs::path hex;
        std::string port;
        TProgrammingOutcome outcome;
    } cases[] = {
        {"m328p", big, board_->PortPath(), TProgrammingOutcome::ProgramTooLarge},
        {"m9999", hex, board_->PortPath(), TProgrammingOutcome::UnknownDevice},
        {"m328p", hex, (folder_.Path() / "ttyUSB9").string(), TProgrammingOutcome::NoSuchPort},
        {"m328p", hex, regularFile.string(), TProgrammingOutcome::PortNotSerial},
        {"m328p", folder_.Path() / "gone.hex", board_->PortPath(),
         TProgrammingOutcome::HexNotReadable},
    };
    for (const auto& c : cases) {
        const TProgrammingResult result = Program(c.part, c.hex, c.port);
        EXPECT_EQ(result.outcome, c.outcome) << output_;
        EXPECT_EQ(result.summary.rfind("Nicht programmiert: ", 0), 0u) << result.summary;
    }
}

} // namespace
