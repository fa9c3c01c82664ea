// A session starts only for a device the simulator library models and for a
// program image that fits it; otherwise a German message says why and names
// the devices that can be simulated.
#include "simulator/simulated_devices.h"
#include "simulator/simulator_session.h"
#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TAssembledProgram;
using testing::TTempFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SimulatorOpen, NoDeviceOrAnUnmodelledOneStartsNothing) {
    struct TCase {
        const char* name;
        std::string source;
        std::vector<std::string> said;
    };
    const TCase cases[] = {
        {"no device", "    nop\n", {"keinen Baustein", "ATmega328P", "ATtiny85"}},
        {"a device the library lacks",
         "; for an old part\n.device AT90S8515\n    nop\n",
         {"„AT90S8515“", "„main.asm“, Zeile 2", "Simulieren lassen sich: ", "ATmega328P"}},
        {"its include file",
         ".include \"tn26def.inc\"\n    nop\n",
         {"„ATtiny26“", "„tn26def.inc“"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAssembledProgram program({{"main.asm", c.source}}, "main.asm");
        // The source must assemble, so a missing session comes from Open refusing and not from an
        // assembler failure.
        ASSERT_TRUE(program.Assembled()) << program.Output();
        const TSessionStart start =
            TSimulatorSession::Open(TSessionSetup::ForSource(program.Source(), c.source));
        EXPECT_EQ(start.session, nullptr);
        for (const std::string& part : c.said)
            EXPECT_TRUE(Contains(start.error, part)) << start.error;
        // The unmodelled device may appear quoted, as in "„AT90S8515“", but not as an item of the
        // comma-separated list of devices.
        EXPECT_FALSE(Contains(start.error, "AT90S8515,")) << "not in the list of simulated devices";
    }
}

TEST(SimulatorOpen, AnImageThatIsCorruptOrTooBigStartsNothing) {
    TTempFolder folder;
    // An Intel HEX data record of two zero bytes at address 0 with checksum 0x100 − (0x02 + 0x00 +
    // 0x00 + 0x00 + 0x00 + 0x00) = 0xFE, then the end record.
    const std::string good = ":020000000000FE\n:00000001FF\n";
    struct TCase {
        const char* name;
        std::string device;
        std::string hex;
        std::string eeprom; // empty: no file
        std::vector<std::string> said;
    };
    // Each case changes one thing. The first has checksum FF instead of FE, the second lacks the
    // end record and the third lacks the leading colon. The fourth puts two bytes at byte address
    // 0x400, ending at 0x401, past the ATtiny13's 1024 bytes (0x000 to 0x3FF). The fifth puts
    // EEPROM bytes at 0x40 = 64, the first address past its 64 bytes.
    const TCase cases[] = {
        {"a wrong checksum",
         "ATmega328P",
         ":020000000000FF\n:00000001FF\n",
         "",
         {"„main.hex“ ist beschädigt", "Zeile 1", "Prüfsumme"}},
        {"cut off before its end",
         "ATmega328P",
         ":020000000000FE\n",
         "",
         {"beschädigt", "Ende-Kennzeichen"}},
        {"not a hex file", "ATmega328P", "hello\n", "", {"beschädigt", "Doppelpunkt"}},
        {"beyond the ATtiny13's 1 KB",
         "ATtiny13",
         ":020400000000FA\n:00000001FF\n",
         "",
         {"bis Adresse 0x401", "passt nicht in den Flash-Speicher des ATtiny13 (1024 Bytes)"}},
        {"EEPROM beyond its end",
         "ATtiny13",
         good,
         ":020040000000BE\n:00000001FF\n",
         {"„main.eep.hex“", "passt nicht in das EEPROM des ATtiny13 (64 Bytes)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSessionSetup setup;
        // The device is given directly, so no assembler runs and only the image files are checked.
        setup.device = TSourceDevice{c.device, folder.Path() / "main.asm", 1, false};
        setup.hexFile = folder.Write("main.hex", c.hex);
        setup.eepromFile = folder.Path() / "main.eep.hex";
        // All cases share one folder, so any EEPROM file left by an earlier case is removed first;
        // removing a missing file is no error.
        std::filesystem::remove(setup.eepromFile);
        if (!c.eeprom.empty())
            folder.Write("main.eep.hex", c.eeprom);
        const TSessionStart start = TSimulatorSession::Open(setup);
        EXPECT_EQ(start.session, nullptr);
        for (const std::string& part : c.said)
            EXPECT_TRUE(Contains(start.error, part)) << start.error;
    }
    TSessionSetup missing;
    missing.device = TSourceDevice{"ATmega328P", folder.Path() / "main.asm", 1, false};
    // This path is never written, so Open hits the message for an unreadable file.
    missing.hexFile = folder.Path() / "never.hex";
    EXPECT_TRUE(Contains(TSimulatorSession::Open(missing).error, "„never.hex“ kann nicht gelesen"));
}

TEST(SimulatorOpen, DevicesThatCanBeSimulatedHaveAModel) {
    const std::vector<std::string> devices = SimulatableDevices();
    // Each of these devices must be in the simulatable list, and below, every listed device must
    // map to a model.
    for (const char* expected : {"ATmega328P", "ATmega8", "ATtiny85", "ATtiny13", "ATmega2560"})
        EXPECT_NE(std::find(devices.begin(), devices.end(), expected), devices.end()) << expected;
    for (const std::string& device : devices)
        EXPECT_TRUE(SimulatorModelOf(device).has_value()) << device;
    // The lookup ignores letter case and gives the lower-case model name. A suffixed revision
    // falls back to its base part's model, and unknown names give none.
    EXPECT_EQ(SimulatorModelOf("atmega328p"), "atmega328p") << "as .device may write it";
    EXPECT_EQ(SimulatorModelOf("ATmega168A"), "atmega168") << "a revision runs on its part's model";
    EXPECT_EQ(SimulatorModelOf("AT90S8515"), std::nullopt);
    EXPECT_EQ(SimulatorModelOf("nonsense"), std::nullopt);
}

} // namespace
} // namespace quorvel
