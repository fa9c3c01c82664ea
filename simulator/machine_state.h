#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

/// The simulated device's memories, as the session loaded it.
struct TDeviceLayout {
    /// The assembler's name ("ATmega328P") and the library's model ("atmega328p").
    std::string name;
    std::string model;
    std::uint32_t flashBytes = 0;
    /// The data space: working registers from 0, I/O registers from 0x20 up
    /// to `sramStart - 1`, SRAM from `sramStart` to `ramEnd`.
    std::uint32_t sramStart = 0;
    std::uint32_t ramEnd = 0;
    std::uint32_t eepromBytes = 0;
};

/// A consistent copy of the simulated device at one moment between two
/// instructions.
struct TMachineState {
    /// The whole data space from address 0 to RAMEND: r0-r31, the I/O
    /// registers (SREG included, as the flags are), the SRAM.
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> eeprom;
    /// The program counter as a word address.
    std::uint32_t pc = 0;
    std::uint16_t sp = 0;
    std::uint8_t sreg = 0;
    std::uint64_t cycle = 0;
    /// The processor sleeps until an interrupt wakes it.
    bool sleeping = false;

    std::uint8_t Register(int number) const { return data.at(static_cast<std::size_t>(number)); }
    /// X, Y and Z: r27:r26, r29:r28, r31:r30.
    std::uint16_t Pair(int low) const {
        return static_cast<std::uint16_t>(Register(low) | Register(low + 1) << 8);
    }
    bool Flag(int bit) const { return (sreg >> bit & 1) != 0; }
};

/// The status flags from bit 7 to bit 0, as SREG shows them.
inline constexpr std::array<char, 8> kStatusFlagNames{'I', 'T', 'H', 'S', 'V', 'N', 'Z', 'C'};

} // namespace quorvel
