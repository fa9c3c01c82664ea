#pragma once

#include "assembly/intel_hex.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::test {

/// The memory image of an Intel HEX file; throws std::runtime_error when it
/// cannot be read or is not one.
THexImage ReadHexFile(const std::filesystem::path& file);

/// An ATmega328P at 16 MHz in the simulator, its flash holding a serial
/// bootloader, the chip starting where the bootloader's code begins (as the
/// board's boot fuses make it), its first serial port on a pseudo-terminal
/// of its own: a board the programmer tool can write a program to as to a
/// real one. Its clock runs no faster than a real chip's,
/// so that the bootloader's timeouts mean what they mean on one; it starts
/// when the first byte arrives, as a real board starts when the programmer
/// resets it.
class TSimulatedBoard {
public:
    /// Builds the board with the bootloader from `bootloaderHex`; throws
    /// std::runtime_error when that cannot be done.
    explicit TSimulatedBoard(const std::filesystem::path& bootloaderHex);
    TSimulatedBoard(const TSimulatedBoard&) = delete;
    TSimulatedBoard& operator=(const TSimulatedBoard&) = delete;
    ~TSimulatedBoard();

    /// The pseudo-terminal to give the programmer tool as its port.
    const std::string& PortPath() const { return portPath_; }

    /// Stops the chip and returns its flash, the whole of it.
    std::vector<std::uint8_t> StopAndReadFlash();

    /// What went wrong on the chip (code the simulator could not run, after
    /// which the board was reset, as a watchdog would); empty when nothing.
    std::string Fault() const;

private:
    struct TChip;

    void Run();
    void Stop();

    std::unique_ptr<TChip> chip_;
    std::string portPath_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace quorvel::test
