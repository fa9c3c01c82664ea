#pragma once

#include "simulator/machine_state.h"
#include "simulator/stop_reason.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct avr_t;

namespace quorvel {

/// How far a run goes.
enum class TRunKind : std::uint8_t {
    /// One instruction.
    Step,
    /// One instruction, or a whole call (RCALL, CALL, ICALL, EICALL) up to
    /// the instruction after it.
    StepOver,
    /// Until the routine the program is in returns to its caller.
    StepOut,
    /// Until something stops it.
    Continue,
};

/// What another thread asks of a run, looked at between two instructions.
class TRunControl {
public:
    static constexpr unsigned kStop = 1;
    static constexpr unsigned kSnapshot = 2;

    std::atomic<unsigned> requests{0};

    /// Called between two instructions while `requests` is not zero; the
    /// run ends as paused when it returns true.
    virtual bool Serve() = 0;

protected:
    ~TRunControl() = default;
};

/// One simulated device with the program loaded: the simulator library's
/// core, stepped and inspected between instructions. Not thread-safe except
/// where noted: one thread runs it at a time.
class TAvrMachine {
public:
    /// `flash` and `eeprom` are the whole memories as they are at reset;
    /// `model` must be one the library knows.
    TAvrMachine(const TDeviceLayout& layout, std::vector<std::uint8_t> flash,
                std::vector<std::uint8_t> eeprom);
    ~TAvrMachine();
    TAvrMachine(const TAvrMachine&) = delete;
    TAvrMachine& operator=(const TAvrMachine&) = delete;

    const TDeviceLayout& Layout() const { return layout_; }

    /// Runs until `kind` is done or something stops the program. After a
    /// final stop only `Reset` lets it go on; a run before that returns the
    /// same stop at once.
    TStopReason Run(TRunKind kind, TRunControl& control);
    /// Back to cycle 0 with the program and EEPROM as loaded: a fresh core.
    void Reset();

    TMachineState State() const;
    /// Each is refused (false) for an address or number outside the device.
    /// An I/O register is written as the program's OUT or STS would, so its
    /// peripheral sees the new value.
    bool SetData(std::uint32_t address, std::uint8_t value);
    bool SetStatus(std::uint8_t sreg);
    bool SetStackPointer(std::uint16_t sp);
    bool SetProgramCounter(std::uint32_t wordAddress);
    bool SetEeprom(std::uint32_t address, std::uint8_t value);
    /// The clock the library times its peripherals by (baud rates, EEPROM
    /// write times); cycles do not depend on it.
    void SetClock(std::uint32_t hertz);

    // Thread-safe: may change while another thread runs the machine.
    void SetBreakpoint(std::uint32_t wordAddress, bool on);
    bool HasBreakpoint(std::uint32_t wordAddress) const;
    /// Cycles one run may take before it stops; 0 for no limit. A run takes
    /// the limit in force when it starts.
    void SetCycleLimit(std::uint64_t cycles) { cycleLimit_.store(cycles); }
    std::uint64_t CycleLimit() const { return cycleLimit_.load(); }
    /// What the library reported (errors and warnings) since the last call.
    std::vector<std::string> TakeMessages();

    /// For the library's logger, on the thread that called into the library.
    void Report(int level, std::string text);

private:
    struct TCoreDeleter {
        void operator()(avr_t* avr) const;
    };
    using TCore = std::unique_ptr<avr_t, TCoreDeleter>;

    /// Where a run stops before the instruction at a word: a breakpoint is
    /// set there, or the word is a BREAK.
    static constexpr std::uint8_t kBreakpointMark = 1;
    static constexpr std::uint8_t kBreakMark = 2;

    TCore MakeCore();
    template <TRunKind kKind>
    TStopReason RunLoop(TRunControl& control, std::uint32_t goalPc, std::uint16_t goalSp);
    std::uint16_t Opcode(std::uint32_t pc) const;
    std::uint16_t Sp() const;
    /// The stop an instruction that just ran at `pc` caused, if any.
    std::optional<TStopReason> CheckAfter(std::uint32_t pc, int state);
    TStopReason Stop(TStopKind kind, std::uint32_t pc, std::uint64_t value = 0);

    TDeviceLayout layout_;
    std::vector<std::uint8_t> flash_;
    std::vector<std::uint8_t> eeprom_;
    std::uint32_t clock_ = 1'000'000;
    TCore core_;
    /// One mark byte per flash word; a run reads it before every instruction.
    std::unique_ptr<std::atomic<std::uint8_t>[]> marks_;
    std::atomic<std::uint64_t> cycleLimit_{0};
    std::optional<TStopReason> final_;
    /// Set by the logger when the library met an opcode it does not know.
    bool invalidOpcodeSeen_ = false;
    std::uint16_t invalidOpcode_ = 0;
    std::string lastError_;
    mutable std::mutex messagesMutex_;
    std::deque<std::string> messages_;
};

} // namespace quorvel
