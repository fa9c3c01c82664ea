#pragma once

#include "assembly/device_of_source.h"
#include "simulator/avr_machine.h"
#include "simulator/machine_state.h"
#include "simulator/stop_reason.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

/// What a session is made from: the device the source names and the files
/// the assembler wrote beside it.
struct TSessionSetup {
    std::optional<TSourceDevice> device;
    std::filesystem::path hexFile;
    /// May be missing: a program without EEPROM data has none.
    std::filesystem::path eepromFile;

    /// The setup of an assembled source: its device (looked for in `text`,
    /// the source as it is now, and its includes) and its ".hex" and
    /// ".eep.hex" files.
    static TSessionSetup ForSource(const std::filesystem::path& sourceFile, std::string_view text);
};

class TSimulatorSession;

/// A session, or why none could start (a German text).
struct TSessionStart {
    std::unique_ptr<TSimulatorSession> session;
    std::string error;
};

/// A program simulated on its device by the simulator library, reset and
/// waiting at cycle 0. Runs go on a worker thread of their own; everything
/// else is called from one thread (the window's). While a run goes on, only
/// `Pause`, `Snapshot`, the breakpoints, the cycle limit and the queries of
/// the run's state may be called; the rest waits for its end or is refused.
class TSimulatorSession {
public:
    /// Called on the worker thread when a run has stopped and the session
    /// takes calls again; it must only hand the news on, not call back.
    using TStopListener = std::function<void(const TStopReason&)>;

    static TSessionStart Open(const TSessionSetup& setup);
    /// Stops a run and waits for its thread.
    ~TSimulatorSession();
    TSimulatorSession(const TSimulatorSession&) = delete;
    TSimulatorSession& operator=(const TSimulatorSession&) = delete;

    const TDeviceLayout& Device() const { return machine_->Layout(); }
    void SetStopListener(TStopListener listener);

    /// Starts a run on the worker thread; false (nothing happens) while one
    /// goes on.
    bool Start(TRunKind kind);
    /// Starts a run and waits for its stop.
    TStopReason Run(TRunKind kind);
    bool Running() const;
    /// Asks the run to stop; it does between two instructions, well within
    /// 50 ms. Returns at once.
    void Pause();
    /// Waits until no run goes on; false when `timeout` passed first.
    bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());
    /// How the last run ended; nothing before the first.
    std::optional<TStopReason> LastStop() const;
    /// Stops a run, then starts the program again at cycle 0.
    void Reset();

    /// The device at one moment between two instructions. While a run goes
    /// on, the worker copies it at the next instruction boundary, so the
    /// caller waits microseconds; a window should ask at most about ten
    /// times a second.
    TMachineState Snapshot();

    /// Changes while no run goes on; false while one does or for a value
    /// outside the device (then nothing changes). `address` is in the data
    /// space (r0-r31 at 0-31, I/O from 0x20, SRAM from `Device().sramStart`).
    bool SetData(std::uint32_t address, std::uint8_t value);
    bool SetRegister(int number, std::uint8_t value);
    bool SetStatus(std::uint8_t sreg);
    bool SetStackPointer(std::uint16_t sp);
    bool SetProgramCounter(std::uint32_t wordAddress);
    bool SetEeprom(std::uint32_t address, std::uint8_t value);
    bool SetClock(std::uint32_t hertz);

    /// Take effect at once, also during a run. Addresses are word addresses.
    void SetBreakpoint(std::uint32_t wordAddress, bool on);
    bool HasBreakpoint(std::uint32_t wordAddress) const;
    /// The cycles one run may take, 0 for no limit; from the next run on.
    void SetCycleLimit(std::uint64_t cycles);
    std::uint64_t CycleLimit() const;

    /// What the simulator library reported (its own English words) since
    /// the last call.
    std::vector<std::string> TakeMessages();

private:
    class TWorkerControl final : public TRunControl {
    public:
        explicit TWorkerControl(TSimulatorSession& session) : session_(session) {}
        bool Serve() override;

    private:
        TSimulatorSession& session_;
    };

    explicit TSimulatorSession(std::unique_ptr<TAvrMachine> machine);
    void Work(TRunKind kind);
    void JoinWorker();

    std::unique_ptr<TAvrMachine> machine_;
    TWorkerControl control_{*this};
    std::thread worker_;
    TStopListener listener_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    std::optional<TStopReason> lastStop_;
    /// Filled by the worker when asked, while a run goes on.
    std::optional<TMachineState> servedSnapshot_;
};

} // namespace quorvel
