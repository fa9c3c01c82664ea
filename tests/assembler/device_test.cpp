// The device a source is written for, the facts of its include file and its
// names for the assembler, the simulator library and the programmer.
#include "assembly/device_include.h"
#include "assembly/device_names.h"
#include "assembly/device_of_source.h"
#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TTempFolder;

// Walks the assembler's installed include folder. For each file it maps the file's name to a
// device and reads that device's facts from the same folder. It then checks that the device named
// inside the file is the one the name gave, and that DeviceNamed knows it. The facts are read
// before the assertion on the name: value_or supplies an empty device name when the lookup fails.
// At least one file must exist.
TEST(DeviceNames, EveryDeviceIncludeFileNamesItsOwnDevice) {
    const fs::path folder(kDeviceIncludeFolder);
    ASSERT_TRUE(fs::is_directory(folder)) << "the assembler's package is installed";
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::optional<TDeviceFacts> facts = ReadDeviceFacts(
            std::string(DeviceOfIncludeName(name).value_or(TDeviceNames{}).assembler), folder);
        SCOPED_TRACE(name);
        ASSERT_TRUE(DeviceOfIncludeName(name).has_value());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->device, DeviceOfIncludeName(name)->assembler);
        EXPECT_TRUE(DeviceNamed(facts->device).has_value());
        ++files;
    }
    EXPECT_GT(files, 0);
}

// A single DeviceNamed entry yields all three tools' names, and the written name is matched in any
// letter case. AT90S8515's empty simulator name means its entry has none. DeviceIncludeName and
// DeviceOfIncludeName convert between a device and its include file name. The second ignores case
// and refuses names that are not device files, the bare "def.inc" among them.
TEST(DeviceNames, TheThreeToolsNamesComeFromOneEntry) {
    struct TCase {
        const char* written;
        const char* simulator;
        const char* programmer;
    };
    for (const TCase& c :
         {TCase{"ATmega328P", "atmega328p", "m328p"}, TCase{"atmega328p", "atmega328p", "m328p"},
          TCase{"ATtiny85", "attiny85", "t85"}, TCase{"ATmega8A", "atmega8", "m8a"},
          TCase{"AT90S8515", "", "8515"}, TCase{"ATmega2560", "atmega2560", "m2560"}}) {
        SCOPED_TRACE(c.written);
        const std::optional<TDeviceNames> names = DeviceNamed(c.written);
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(names->simulator, c.simulator);
        EXPECT_EQ(names->programmer, c.programmer);
    }
    EXPECT_FALSE(DeviceNamed("ATmega999").has_value());
    EXPECT_EQ(DeviceIncludeName("ATmega328P"), "m328Pdef.inc");
    EXPECT_EQ(DeviceOfIncludeName("M328PDEF.INC")->assembler, "ATmega328P");
    EXPECT_FALSE(DeviceOfIncludeName("macros.inc").has_value());
    EXPECT_FALSE(DeviceOfIncludeName("def.inc").has_value());
}

TEST(DeviceOfSource, FoundThroughTheIncludeChain) {
    TTempFolder folder;
    folder.Write("Lib/Board.inc", "; the board\n.include \"M8DEF.INC\"\n");
    folder.Write("loop.inc", ".include \"loop.inc\"\n");
    folder.Write("named.inc", "\n\n  .DEVICE ATtiny85 ; the small one\n");
    const fs::path source = folder.Path() / "main.asm";
    const fs::path m8 = fs::path(kDeviceIncludeFolder) / "m8def.inc";
    struct TCase {
        const char* name;
        std::string text;
        std::optional<TSourceDevice> expected;
    };
    const TCase cases[] = {
        {"a directive", "; .device ATmega8\n.device ATmega328P\n",
         TSourceDevice{"ATmega328P", source, 2, false}},
        {"the device include", ".include \"m328Pdef.inc\"\n",
         TSourceDevice{"ATmega328P", fs::path(kDeviceIncludeFolder) / "m328Pdef.inc", 47, false}},
        {"two levels down, case ignored", ".include \"lib/board.inc\"\n.device ATmega16\n",
         TSourceDevice{"ATmega8", m8, 47, false}},
        {"a directive in an include", ".include \"loop.inc\"\n.include \"named.inc\"\n",
         TSourceDevice{"ATtiny85", folder.Path() / "named.inc", 3, false}},
        {"only the include's name", ".include \"m1284Pdef.inc\"\n.include \"m164Pdef.inc\"\n",
         TSourceDevice{"ATmega1284P", source, 1, true}},
        {"none", ".include \"missing.inc\"\n    nop\n", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceOfSource(source, c.text, IncludeFolders(source)), c.expected);
    }
}

// A device known only from an include's name gives way to a .device directive that follows it,
// unlike found devices, where the first one wins.
TEST(DeviceOfSource, AnIncludeFileOnlyNamedStandsBehindADirectiveFoundLater) {
    TTempFolder folder;
    const fs::path source = folder.Path() / "main.asm";
    const std::optional<TSourceDevice> device = DeviceOfSource(
        source, ".include \"m1284Pdef.inc\"\n.device ATmega644\n", IncludeFolders(source));
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->name, "ATmega644");
}

// The clock is taken from the first .equ or .set, in any case, of a clock name such as F_CPU,
// clock or Takt whose value is a plain decimal, 0x or $ number. Here 0x7A1200 gives 8000000 and
// $F4240 gives 1000000. An include's value beats a later one in the source. An expression such as
// 16*1000000 is passed over for the next definition. Commented lines, longer names like F_CPU_X
// and .def give none.
TEST(DeviceOfSource, TheClockIsTheFirstPlainNumberNamedForIt) {
    TTempFolder folder;
    folder.Write("clock.inc", ".equ Takt = 0x7A1200 ; 8 MHz\n");
    const fs::path source = folder.Path() / "main.asm";
    struct TCase {
        const char* text;
        std::optional<std::uint64_t> clock;
    };
    for (const TCase& c :
         {TCase{".equ F_CPU = 16000000\n", 16'000'000}, TCase{"  .SET clock=$F4240\n", 1'000'000},
          TCase{".include \"clock.inc\"\n.equ F_CPU = 1\n", 8'000'000},
          TCase{".equ F_CPU = 16*1000000\n.equ CLOCK = 4000000\n", 4'000'000},
          TCase{"; .equ F_CPU = 2\n.equ F_CPU_X = 3\n.def clock = r16\n", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClockOfSource(source, c.text, IncludeFolders(source)), c.clock);
    }
}

// Reads the installed ATmega328P file. Each register carries its data-space address and whether it
// is also reachable in the I/O space. RegisterAt must return the very object RegisterNamed found.
// The list is sorted by address, and bit names are not registers.
TEST(DeviceInclude, RegistersBitsAndSizesOfTheAtmega328P) {
    const std::optional<TDeviceFacts> facts = ReadDeviceFacts("ATmega328P");
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->device, "ATmega328P");
    struct TRegister {
        const char* name;
        int dataAddress;
        bool inIoSpace;
    };
    for (const TRegister& r : {TRegister{"PORTB", 0x25, true}, TRegister{"SREG", 0x5F, true},
                               TRegister{"SPL", 0x5D, true}, TRegister{"TIMSK0", 0x6E, false},
                               TRegister{"UDR0", 0xC6, false}}) {
        SCOPED_TRACE(r.name);
        const TIoRegister* found = facts->RegisterNamed(r.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->dataAddress, r.dataAddress);
        EXPECT_EQ(found->inIoSpace, r.inIoSpace);
        EXPECT_EQ(facts->RegisterAt(r.dataAddress), found);
    }
    EXPECT_EQ(facts->RegisterNamed("PORTB5"), nullptr) << "a bit is no register";
    EXPECT_TRUE(std::is_sorted(
        facts->registers.begin(), facts->registers.end(),
        [](const TIoRegister& a, const TIoRegister& b) { return a.dataAddress < b.dataAddress; }));

    // BitsOf matches the register's name in any case. TIMSK0 has three bits with TOIE0 first and
    // OCIE0B as bit 2. PORTB has sixteen because each bit has a long and a short name.
    const std::vector<TRegisterBit> timsk0 = facts->BitsOf("timsk0");
    ASSERT_EQ(timsk0.size(), 3u);
    EXPECT_EQ(timsk0[0].name, "TOIE0");
    EXPECT_EQ(timsk0[2].name, "OCIE0B");
    EXPECT_EQ(timsk0[2].bit, 2);
    const std::vector<TRegisterBit> portb = facts->BitsOf("PORTB");
    EXPECT_EQ(portb.size(), 16u) << "PORTB0-7 and their short names PB0-7";

    // SRAM starts at 0x100 and holds 2048 bytes, so RAM ends at 0x100 + 2048 - 1 = 0x8FF.
    EXPECT_EQ(facts->flashEnd, 0x3FFFu);
    EXPECT_EQ(facts->ioEnd, 0xFFu);
    EXPECT_EQ(facts->sramStart, 0x100u);
    EXPECT_EQ(facts->sramSize, 2048u);
    EXPECT_EQ(facts->ramEnd, 0x8FFu);
    EXPECT_EQ(facts->eepromEnd, 0x3FFu);
}

TEST(DeviceInclude, OlderAndOddFilesGiveWhatTheyHold) {
    // The older layout: "$" numbers, headings in mixed case, bits without
    // register comments, the working register pairs right after the bits.
    const TDeviceFacts old = ParseDeviceInclude(";***** Specify Device\n"
                                                ".device ATtiny28\n"
                                                ";***** I/O Register Definitions\n"
                                                ".equ\tSREG\t=$3f\n"
                                                ".equ    PORTA = $1b\n"
                                                ";***** Bit Definitions\n"
                                                ".equ\tPA3\t\t=3\n"
                                                ".def\tZL\t=r30\n"
                                                ".equ\tFLASHEND = 0x07FF\n"
                                                ".equ\tINT0addr =$001\n");
    // The older file gives I/O-space addresses, so PORTA's $1b becomes data address 0x1B + 0x20 =
    // 0x3B and sorts before SREG at 0x5F. Its one bit has no register name, FLASHEND is still read
    // from its 0x form, and without RAMEND the RAM end stays empty.
    EXPECT_EQ(old.device, "ATtiny28");
    ASSERT_EQ(old.registers.size(), 2u);
    EXPECT_EQ(old.registers[0].name, "PORTA");
    EXPECT_EQ(old.registers[0].dataAddress, 0x3B);
    ASSERT_EQ(old.bits.size(), 1u) << "INT0addr is no bit";
    EXPECT_EQ(old.bits[0].registerName, "");
    EXPECT_EQ(old.flashEnd, 0x7FFu);
    EXPECT_FALSE(old.ramEnd.has_value());

    // Empty, unreadable, malformed and oversized inputs all give no registers and no device, not
    // an error. An unknown device, or a folder lacking the include file, gives no facts at all.
    for (const char* odd : {"", "\xff\xfe\x00garbage", ".equ\n.equ =\n.equ X = \n.equ Y = 0xZZ\n",
                            "; ***** I/O REGISTER DEFINITIONS\n.equ BIG = 0x123456789\n"}) {
        const TDeviceFacts facts = ParseDeviceInclude(odd);
        EXPECT_TRUE(facts.registers.empty());
        EXPECT_TRUE(facts.device.empty());
    }
    EXPECT_FALSE(ReadDeviceFacts("ATmega999").has_value());
    TTempFolder empty;
    EXPECT_FALSE(ReadDeviceFacts("ATmega328P", empty.Path()).has_value());
}

} // namespace
} // namespace quorvel
