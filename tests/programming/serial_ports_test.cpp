// The serial ports offered: USB adapters and boards by their numbers, then
// their lasting names; nothing else of the devices folder.
#include "programming/serial_ports.h"

#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

TEST(SerialPorts, UsbPortsInTheOrderOfTheirNumbersThenLastingNames) {
    const quorvel::testing::TTempFolder dev;
    for (const char* name : {"ttyUSB10", "ttyUSB9", "ttyACM0", "ttyS0", "null", "tty",
                             "serial/by-id/usb-Arduino_Uno_1234-if00"})
        dev.Write(name, "");
    const std::string root = dev.Path().string();
    EXPECT_EQ(SerialPorts(dev.Path()),
              (std::vector<std::string>{root + "/ttyACM0", root + "/ttyUSB9", root + "/ttyUSB10",
                                        root + "/serial/by-id/usb-Arduino_Uno_1234-if00"}));
    EXPECT_TRUE(SerialPorts(dev.Path() / "missing").empty());
}

} // namespace
