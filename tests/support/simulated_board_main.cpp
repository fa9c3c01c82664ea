// A simulated ATmega328P board for trying the programmer tool by hand: prints
// its port, runs until its input ends, then writes the flash it holds.
//   simulated-board BOOTLOADER.hex FLASH-OUT.bin
#include "simulated_board.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: simulated-board BOOTLOADER.hex FLASH-OUT.bin\n";
        return 2;
    }
    try {
        quorvel::test::TSimulatedBoard board(argv[1]);
        std::cout << board.PortPath() << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
        const std::vector<std::uint8_t> flash = board.StopAndReadFlash();
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(flash.data()),
                  static_cast<std::streamsize>(flash.size()));
        if (!board.Fault().empty())
            std::cerr << board.Fault() << '\n';
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
