#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

/// Why a run or a step of the simulated program ended.
enum class TStopKind : std::uint8_t {
    /// A single step, a step over a call or out of a routine is done.
    StepDone,
    /// The run was asked to stop.
    Paused,
    Breakpoint,
    /// A BREAK instruction; the run stops before it.
    BreakInstruction,
    /// SLEEP with interrupts disabled: nothing can wake the program again.
    ProgramEnded,
    InvalidOpcode,
    /// The program counter left the flash (a jump, a call or a return).
    OutsideFlash,
    /// The stack pointer left the RAM.
    StackOutsideRam,
    /// The simulator library reported that the program crashed.
    Crashed,
    /// The run took more cycles than its limit allows.
    CycleLimit,
};

/// A stop with the word address it happened at: the instruction the program
/// counter stands on, or for an error the instruction that caused it.
struct TStopReason {
    TStopKind kind = TStopKind::StepDone;
    std::uint32_t address = 0;
    /// What the kind needs beyond the address: the invalid opcode, the
    /// address outside the flash, the stack pointer, the cycle limit.
    std::uint64_t value = 0;
    /// The simulator library's own words for a crash (English), or empty.
    std::string detail;

    /// True when the program cannot go on from here; only a reset starts it again.
    bool Final() const;
    /// The stop in a German sentence (UTF-8), such as "Haltepunkt bei 0x0012.".
    std::string Text() const;

    bool operator==(const TStopReason&) const = default;
};

/// A word address as the pane and the stop texts write it: "0x001A".
std::string WordAddressText(std::uint32_t address);

} // namespace quorvel
