/*
 * Opens a simulation of an assembled source and runs its machine on a worker thread. `Open` checks
 * the device, reads the library's memory layout, loads the flash and the optional EEPROM image
 * into erased memories, and builds the `TAvrMachine`. `Start` sets `running_` under `mutex_` and
 * launches `Work`, which runs the machine with `control_`. When the run ends, `Work` stores
 * `lastStop_`, clears `running_` and notifies `changed_`, the condition `Wait` and `Snapshot`
 * sleep on. While a run goes on, `Pause` and `Snapshot` reach the worker only through `control_`'s
 * request bits, and the setters are refused.
 */
#include "simulator_session.h"

#include "assembly/device_include.h"
#include "assembly/intel_hex.h"
#include "assembly/text_file.h"
#include "simulator/simulated_devices.h"

#include <sim_avr.h>

#include <cstdio>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& file) {
    return "„" + file.filename().string() + "“";
}

// 24 bytes hold "0x", sixteen hex digits and the terminator; 4096 gives "0x1000".
std::string HexNumber(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

/// The layout of a device as the library models it, with the SRAM start of
/// its include file where the library does not tell it.
TDeviceLayout LayoutOf(const std::string& name, const std::string& model) {
    TDeviceLayout layout;
    layout.name = name;
    layout.model = model;
    // A null core means the library has no such model; `flashBytes` then stays 0, and `Open`
    // reports the device as unsupported.
    avr_t* avr = avr_make_mcu_by_name(model.c_str());
    if (avr == nullptr)
        return layout;
    // Only the core's description is read; it is not started.
    layout.flashBytes = avr->flashend + 1;
    layout.ramEnd = avr->ramend;
    layout.eepromBytes = avr->e2end == 0 ? 0 : avr->e2end + 1;
    // Without an `ioend`, SRAM is taken to start at 0x60; an include file that gives an SRAM start
    // overrides either value.
    layout.sramStart = avr->ioend == 0 ? 0x60 : avr->ioend + 1u;
    std::free(avr);
    if (const std::optional<TDeviceFacts> facts = ReadDeviceFacts(name); facts && facts->sramStart)
        layout.sramStart = *facts->sramStart;
    return layout;
}

struct TImageRead {
    std::vector<std::uint8_t> memory;
    std::string error;
};

/// A memory of `size` bytes, erased (0xFF), with the image file's bytes in it.
TImageRead ReadImage(const fs::path& file, std::uint32_t size, const std::string& memoryName,
                     const std::string& device) {
    const std::optional<std::string> text = ReadProgramFile(file);
    if (!text)
        return {{}, "Die Datei " + Quoted(file) + " kann nicht gelesen werden."};
    const THexRead read = ParseIntelHex(*text);
    if (!read.image)
        return {{}, "Die Datei " + Quoted(file) + " ist beschädigt. " + read.error};
    // `EndAddress` lies one past the image's last byte, so an image ending exactly at `size` fits;
    // the message names `EndAddress() - 1`, the last address used.
    if (read.image->EndAddress() > size)
        return {{},
                "Die Datei " + Quoted(file) + " reicht bis Adresse " +
                    HexNumber(read.image->EndAddress() - 1) + " und passt nicht in " + memoryName +
                    " des " + device + " (" + std::to_string(size) + " Bytes)."};
    // Bytes the image does not cover stay 0xFF, as in erased memory.
    TImageRead image{std::vector<std::uint8_t>(size, 0xFF), {}};
    read.image->CopyInto(image.memory);
    return image;
}

bool Exists(const fs::path& file) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    return fs::exists(file, error);
}

} // namespace

TSessionSetup TSessionSetup::ForSource(const fs::path& sourceFile, std::string_view text) {
    TSessionSetup setup;
    setup.device = DeviceOfSource(sourceFile, text, IncludeFolders(sourceFile));
    // "prog.asm" gives "prog.hex" and "prog.eep.hex"; `replace_extension` swaps only the last
    // extension.
    setup.hexFile = fs::path(sourceFile).replace_extension(".hex");
    setup.eepromFile = fs::path(sourceFile).replace_extension(".eep.hex");
    return setup;
}

TSessionStart TSimulatorSession::Open(const TSessionSetup& setup) {
    if (!setup.device)
        return {nullptr, NoDeviceMessage()};
    const std::optional<std::string> model = SimulatorModelOf(setup.device->name);
    if (!model)
        return {nullptr, UnsupportedDeviceMessage(*setup.device)};
    const TDeviceLayout layout = LayoutOf(setup.device->name, *model);
    if (layout.flashBytes == 0)
        return {nullptr, UnsupportedDeviceMessage(*setup.device)};

    TImageRead flash =
        ReadImage(setup.hexFile, layout.flashBytes, "den Flash-Speicher", layout.name);
    if (!flash.error.empty())
        return {nullptr, flash.error};
    // With no EEPROM file the EEPROM starts fully erased; a file that exists but cannot be read or
    // parsed makes the open fail.
    TImageRead eeprom{std::vector<std::uint8_t>(layout.eepromBytes, 0xFF), {}};
    if (!setup.eepromFile.empty() && Exists(setup.eepromFile)) {
        eeprom = ReadImage(setup.eepromFile, layout.eepromBytes, "das EEPROM", layout.name);
        if (!eeprom.error.empty())
            return {nullptr, eeprom.error};
    }
    auto machine =
        std::make_unique<TAvrMachine>(layout, std::move(flash.memory), std::move(eeprom.memory));
    // The constructor is private, so `make_unique` cannot reach it here.
    return {std::unique_ptr<TSimulatorSession>(new TSimulatorSession(std::move(machine))), {}};
}

TSimulatorSession::TSimulatorSession(std::unique_ptr<TAvrMachine> machine)
    : machine_(std::move(machine)) {}

TSimulatorSession::~TSimulatorSession() {
    // The pause comes first: a `Continue` run may otherwise never end, and the join would wait for
    // it forever.
    Pause();
    JoinWorker();
}

void TSimulatorSession::SetStopListener(TStopListener listener) {
    // `Work` reads `listener_` on the worker thread without the lock, so it is replaced only once
    // that thread has finished.
    Wait();
    JoinWorker();
    listener_ = std::move(listener);
}

bool TSimulatorSession::Start(TRunKind kind) {
    {
        const std::lock_guard lock(mutex_);
        // Checking and setting the flag under one lock lets only one run start. Clearing
        // `requests` keeps an old Pause or snapshot request from ending the new run at once.
        if (running_)
            return false;
        control_.requests.store(0);
        running_ = true;
    }
    // The previous worker has cleared `running_` but may still be calling the listener. It is
    // joined before `worker_` is reassigned, since assigning over a joinable thread calls
    // std::terminate.
    JoinWorker();
    worker_ = std::thread([this, kind] { Work(kind); });
    return true;
}

TStopReason TSimulatorSession::Run(TRunKind kind) {
    Wait();
    // The result is not checked: the `Wait` just before left no run going, and only the window's
    // thread starts runs.
    Start(kind);
    Wait();
    return *LastStop();
}

void TSimulatorSession::Work(TRunKind kind) {
    // Runs without the lock: until `running_` is cleared below, the machine is used only by this
    // thread.
    const TStopReason stop = machine_->Run(kind, control_);
    {
        const std::lock_guard lock(mutex_);
        lastStop_ = stop;
        running_ = false;
    }
    changed_.notify_all();
    // Called after `running_` is cleared, so the listener, on the worker thread, sees a session
    // that takes calls again.
    if (listener_)
        listener_(stop);
}

void TSimulatorSession::JoinWorker() {
    if (worker_.joinable())
        worker_.join();
}

bool TSimulatorSession::Running() const {
    const std::lock_guard lock(mutex_);
    return running_;
}

void TSimulatorSession::Pause() {
    control_.requests.fetch_or(TRunControl::kStop);
}

bool TSimulatorSession::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto idle = [this] { return !running_; };
    // `max` means no timeout; it is kept out of `wait_for`, where it would overflow when added to
    // the clock's current time.
    if (timeout == std::chrono::milliseconds::max())
        changed_.wait(lock, idle);
    else if (!changed_.wait_for(lock, timeout, idle))
        return false;
    return true;
}

std::optional<TStopReason> TSimulatorSession::LastStop() const {
    const std::lock_guard lock(mutex_);
    return lastStop_;
}

void TSimulatorSession::Reset() {
    Pause();
    Wait();
    JoinWorker();
    machine_->Reset();
    const std::lock_guard lock(mutex_);
    lastStop_.reset();
}

bool TSimulatorSession::TWorkerControl::Serve() {
    // `exchange(0)` takes and clears every bit at once; a request that arrives afterwards waits
    // for the next instruction boundary.
    const unsigned asked = requests.exchange(0);
    if ((asked & kSnapshot) != 0) {
        TMachineState state = session_.machine_->State();
        {
            const std::lock_guard lock(session_.mutex_);
            session_.servedSnapshot_ = std::move(state);
        }
        session_.changed_.notify_all();
    }
    // True ends the run as paused; a snapshot request alone lets it go on.
    return (asked & kStop) != 0;
}

TMachineState TSimulatorSession::Snapshot() {
    std::unique_lock lock(mutex_);
    // With no run, the machine is read on the caller's thread while the lock is held, so no run
    // can start during the copy.
    if (!running_)
        return machine_->State();
    servedSnapshot_.reset();
    control_.requests.fetch_or(TRunControl::kSnapshot);
    // Also wakes when the run ends before serving the request; the worker no longer touches the
    // machine then, so the state is read directly below.
    changed_.wait(lock, [this] { return servedSnapshot_.has_value() || !running_; });
    if (servedSnapshot_) {
        TMachineState state = std::move(*servedSnapshot_);
        servedSnapshot_.reset();
        return state;
    }
    return machine_->State();
}

bool TSimulatorSession::SetData(std::uint32_t address, std::uint8_t value) {
    const std::lock_guard lock(mutex_);
    // The check and the change happen under one lock, so `Start` cannot begin a run between them.
    return !running_ && machine_->SetData(address, value);
}

bool TSimulatorSession::SetRegister(int number, std::uint8_t value) {
    // Registers r0-r31 sit at data addresses 0-31, so a register number is its address.
    return number >= 0 && number < 32 && SetData(static_cast<std::uint32_t>(number), value);
}

bool TSimulatorSession::SetStatus(std::uint8_t sreg) {
    const std::lock_guard lock(mutex_);
    return !running_ && machine_->SetStatus(sreg);
}

bool TSimulatorSession::SetStackPointer(std::uint16_t sp) {
    const std::lock_guard lock(mutex_);
    return !running_ && machine_->SetStackPointer(sp);
}

bool TSimulatorSession::SetProgramCounter(std::uint32_t wordAddress) {
    const std::lock_guard lock(mutex_);
    return !running_ && machine_->SetProgramCounter(wordAddress);
}

bool TSimulatorSession::SetEeprom(std::uint32_t address, std::uint8_t value) {
    const std::lock_guard lock(mutex_);
    return !running_ && machine_->SetEeprom(address, value);
}

bool TSimulatorSession::SetClock(std::uint32_t hertz) {
    const std::lock_guard lock(mutex_);
    // Zero hertz is refused along with any change during a run.
    if (running_ || hertz == 0)
        return false;
    machine_->SetClock(hertz);
    return true;
}

void TSimulatorSession::SetBreakpoint(std::uint32_t wordAddress, bool on) {
    // No lock: the machine keeps its breakpoint marks in atomics, which a run reads before every
    // instruction.
    machine_->SetBreakpoint(wordAddress, on);
}

bool TSimulatorSession::HasBreakpoint(std::uint32_t wordAddress) const {
    return machine_->HasBreakpoint(wordAddress);
}

void TSimulatorSession::SetCycleLimit(std::uint64_t cycles) {
    machine_->SetCycleLimit(cycles);
}

std::uint64_t TSimulatorSession::CycleLimit() const {
    return machine_->CycleLimit();
}

std::vector<std::string> TSimulatorSession::TakeMessages() {
    return machine_->TakeMessages();
}

} // namespace quorvel
