#pragma once

#include <string>
#include <string_view>

namespace quorvel {

/// How a run of avrdude ended, as its output tells.
enum class TProgrammingOutcome {
    /// The program was written (and verified, unless avrdude was told not to).
    Programmed,
    /// avrdude ended without an error but named nothing it wrote.
    Finished,
    UnknownProgrammer,
    /// No programmer of the chosen kind is connected.
    ProgrammerNotFound,
    NoSuchPort,
    /// The port is a file or device that is no serial port.
    PortNotSerial,
    PortNotPermitted,
    PortNotOpened,
    UnknownDevice,
    /// The chip's signature is another device's.
    WrongSignature,
    /// Neither the bootloader nor the chip answered.
    NoAnswer,
    VerifyError,
    /// The program does not fit the chip's flash.
    ProgramTooLarge,
    HexNotReadable,
    Failed,
};

/// What avrdude's output says of a run.
struct TProgrammingResult {
    TProgrammingOutcome outcome = TProgrammingOutcome::Failed;
    /// Bytes written into the flash, as avrdude counted them.
    long bytesWritten = 0;
    bool verified = false;
    /// One line for the status: "Programmiert: 40 Bytes geschrieben und
    /// geprüft." or the failure named in words (German, UTF-8).
    std::string summary;
};

/// Reads what avrdude printed (standard output and errors, as they came) and
/// its exit code. Line ends may be LF, CR LF or CR.
TProgrammingResult ReadAvrdudeOutput(std::string_view output, int exitCode);

} // namespace quorvel
