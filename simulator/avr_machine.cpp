#include "avr_machine.h"

#include <avr_eeprom.h>
#include <sim_avr.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace quorvel {

namespace {

constexpr std::uint16_t kBreak = 0x9598;
constexpr std::uint16_t kRet = 0x9508;
constexpr std::uint16_t kReti = 0x9518;
constexpr std::uint16_t kIcall = 0x9509;
constexpr std::uint16_t kEicall = 0x9519;
constexpr std::uint32_t kNoGoal = std::numeric_limits<std::uint32_t>::max();
// The library keeps no more messages than a pane would show.
constexpr std::size_t kMaxMessages = 200;

/// The size in words of the call at a word, or 0 for any other instruction.
int CallSize(std::uint16_t opcode) {
    if ((opcode & 0xF000) == 0xD000 || opcode == kIcall || opcode == kEicall)
        return 1; // RCALL, ICALL, EICALL
    if ((opcode & 0xFE0E) == 0x940E)
        return 2; // CALL
    return 0;
}

/// The library colours its error lines for a terminal; the pane shows plain text.
std::string PlainText(const char* text) {
    std::string plain;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == '\x1b') {
            while (at[1] != '\0' && !(at[1] >= '@' && at[1] <= '~' && at[1] != '['))
                ++at;
            if (at[1] != '\0')
                ++at;
            continue;
        }
        plain += *at;
    }
    const std::size_t end = plain.find_last_not_of(" \t\r\n");
    plain.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t start = plain.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : plain.substr(start);
}

// The library prints through one logger for the whole process; every core
// knows its machine, so each session hears only its own device.
extern "C" void LogToMachine(avr_t* avr, const int level, const char* format, va_list arguments) {
    if (avr == nullptr || avr->custom.data == nullptr || level > LOG_WARNING)
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    static_cast<TAvrMachine*>(avr->custom.data)->Report(level, PlainText(text));
}

// Sleeping in the library waits in real time until the next timer is due;
// a session runs as fast as it can, so the wait is skipped and the library
// counts the cycles slept all the same.
extern "C" void SleepNotAtAll(avr_t*, avr_cycle_count_t) {}

void RouteLibraryLogger() {
    static std::once_flag routed;
    std::call_once(routed, [] { avr_global_logger_set(LogToMachine); });
}

std::uint8_t* EepromOf(avr_t* avr) {
    avr_eeprom_desc_t eeprom{};
    avr_ioctl(avr, AVR_IOCTL_EEPROM_GET, &eeprom);
    return eeprom.ee;
}

} // namespace

void TAvrMachine::TCoreDeleter::operator()(avr_t* avr) const {
    avr->custom.data = nullptr;
    avr_terminate(avr);
    std::free(avr); // the library allocates its cores with malloc and leaves them to the caller
}

TAvrMachine::TAvrMachine(const TDeviceLayout& layout, std::vector<std::uint8_t> flash,
                         std::vector<std::uint8_t> eeprom)
    : layout_(layout), flash_(std::move(flash)), eeprom_(std::move(eeprom)),
      marks_(std::make_unique<std::atomic<std::uint8_t>[]>(layout.flashBytes / 2 + 1)) {
    RouteLibraryLogger();
    // A BREAK the program writes into its flash while it runs is not marked;
    // the library runs it as a NOP.
    for (std::uint32_t word = 0; word < flash_.size() / 2; ++word) {
        if ((flash_[2 * word] | flash_[2 * word + 1] << 8) == kBreak)
            marks_[word].store(kBreakMark, std::memory_order_relaxed);
    }
    core_ = MakeCore();
}

TAvrMachine::~TAvrMachine() = default;

TAvrMachine::TCore TAvrMachine::MakeCore() {
    TCore core(avr_make_mcu_by_name(layout_.model.c_str()));
    avr_t* avr = core.get();
    avr_init(avr);
    avr->custom.data = this;
    avr->sleep = SleepNotAtAll;
    avr->frequency = clock_;
    avr_loadcode(avr, flash_.data(), static_cast<std::uint32_t>(flash_.size()), 0);
    if (std::uint8_t* ee = EepromOf(avr); ee != nullptr && !eeprom_.empty())
        std::copy(eeprom_.begin(), eeprom_.end(), ee);
    return core;
}

void TAvrMachine::Reset() {
    core_.reset();
    final_.reset();
    invalidOpcodeSeen_ = false;
    lastError_.clear();
    core_ = MakeCore();
}

std::uint16_t TAvrMachine::Opcode(std::uint32_t pc) const {
    const std::uint8_t* flash = core_->flash;
    return static_cast<std::uint16_t>(flash[pc] | flash[pc + 1] << 8);
}

std::uint16_t TAvrMachine::Sp() const {
    const std::uint8_t* data = core_->data;
    return static_cast<std::uint16_t>(data[R_SPL] | data[R_SPH] << 8);
}

TStopReason TAvrMachine::Stop(TStopKind kind, std::uint32_t pc, std::uint64_t value) {
    TStopReason reason{kind, pc / 2, value, {}};
    if (kind == TStopKind::Crashed)
        reason.detail = lastError_;
    if (reason.Final())
        final_ = reason;
    return reason;
}

std::optional<TStopReason> TAvrMachine::CheckAfter(std::uint32_t pc, int state) {
    const std::uint16_t sp = Sp();
    // A push into the last byte of SRAM leaves SP just below it.
    if (sp < layout_.sramStart - 1 || sp > layout_.ramEnd)
        return Stop(TStopKind::StackOutsideRam, pc, sp);
    if (state == cpu_Done)
        return Stop(TStopKind::ProgramEnded, pc);
    if (state == cpu_Crashed)
        return Stop(TStopKind::Crashed, pc);
    if (invalidOpcodeSeen_)
        return Stop(TStopKind::InvalidOpcode, pc, invalidOpcode_);
    if (core_->pc >= flash_.size())
        return Stop(TStopKind::OutsideFlash, pc, core_->pc / 2);
    return std::nullopt;
}

TStopReason TAvrMachine::Run(TRunKind kind, TRunControl& control) {
    if (final_)
        return *final_;
    switch (kind) {
    case TRunKind::Step:
        return RunLoop<TRunKind::Step>(control, kNoGoal, 0);
    case TRunKind::StepOver:
        if (const int size = CallSize(Opcode(core_->pc)); size != 0)
            return RunLoop<TRunKind::StepOver>(
                control, core_->pc + 2 * static_cast<std::uint32_t>(size), Sp());
        return RunLoop<TRunKind::Step>(control, kNoGoal, 0);
    case TRunKind::StepOut:
        return RunLoop<TRunKind::StepOut>(control, kNoGoal, 0);
    case TRunKind::Continue:
        break;
    }
    return RunLoop<TRunKind::Continue>(control, kNoGoal, 0);
}

// Every instruction of a free run passes through here, so the checks between
// two instructions are kept to loads and compares of what is at hand; all
// that is rare goes to CheckAfter.
template <TRunKind kKind>
TStopReason TAvrMachine::RunLoop(TRunControl& control, std::uint32_t goalPc, std::uint16_t goalSp) {
    avr_t* const avr = core_.get();
    const std::uint8_t* const data = avr->data;
    const std::atomic<std::uint8_t>* const marks = marks_.get();
    const std::uint32_t flashBytes = static_cast<std::uint32_t>(flash_.size());
    const std::uint16_t lowestSp = static_cast<std::uint16_t>(layout_.sramStart - 1);
    const std::uint16_t spSpan = static_cast<std::uint16_t>(layout_.ramEnd - lowestSp);
    const std::uint64_t limit = cycleLimit_.load();
    const std::uint64_t cycleEnd =
        limit == 0 ? std::numeric_limits<std::uint64_t>::max() : avr->cycle + limit;
    bool watchReturn = kKind == TRunKind::StepOut;
    const std::uint16_t routineSp = Sp();
    for (;;) {
        const std::uint32_t pc = avr->pc;
        if constexpr (kKind == TRunKind::StepOut) {
            const std::uint16_t opcode = Opcode(pc);
            const std::uint16_t sp = Sp();
            if (watchReturn && (opcode == kRet || opcode == kReti) && sp >= routineSp) {
                // The caller's return address lies on the stack, high byte first.
                std::uint32_t word = 0;
                for (int byte = 1; byte <= avr->address_size; ++byte)
                    word = word << 8 | data[(sp + byte) & 0xFFFF];
                goalPc = word * 2;
                goalSp = static_cast<std::uint16_t>(sp + avr->address_size);
                watchReturn = false;
            }
        }
        // The library's own step, without the call that only forwards to it.
        avr->run(avr);
        const int state = avr->state;
        const std::uint32_t next = avr->pc;
        const std::uint16_t sp = static_cast<std::uint16_t>(data[R_SPL] | data[R_SPH] << 8);
        if (state != cpu_Running || invalidOpcodeSeen_ || next >= flashBytes ||
            static_cast<std::uint16_t>(sp - lowestSp) > spSpan) [[unlikely]] {
            if (std::optional<TStopReason> stop = CheckAfter(pc, state))
                return *stop;
        }
        if constexpr (kKind == TRunKind::Step)
            return Stop(TStopKind::StepDone, next);
        if constexpr (kKind == TRunKind::StepOver || kKind == TRunKind::StepOut) {
            if (next == goalPc && sp >= goalSp)
                return Stop(TStopKind::StepDone, next);
        }
        if (avr->cycle >= cycleEnd) [[unlikely]]
            return Stop(TStopKind::CycleLimit, next, limit);
        if (control.requests.load(std::memory_order_relaxed) != 0 && control.Serve()) [[unlikely]]
            return Stop(TStopKind::Paused, next);
        // The instruction a stop stands on runs when the program goes on; a
        // sleeping core stands on the instruction it wakes up to.
        if (const std::uint8_t mark = marks[next / 2].load(std::memory_order_relaxed);
            mark != 0 && avr->state == cpu_Running) [[unlikely]]
            return Stop((mark & kBreakpointMark) != 0 ? TStopKind::Breakpoint
                                                      : TStopKind::BreakInstruction,
                        next);
    }
}

TMachineState TAvrMachine::State() const {
    const avr_t* avr = core_.get();
    TMachineState state;
    state.data.assign(avr->data, avr->data + layout_.ramEnd + 1);
    std::uint8_t sreg = 0;
    for (int bit = 0; bit < 8; ++bit)
        sreg = static_cast<std::uint8_t>(sreg | (avr->sreg[bit] != 0) << bit);
    // The library keeps the flags apart and updates the SREG byte only when read.
    if (R_SREG < state.data.size())
        state.data[R_SREG] = sreg;
    state.sreg = sreg;
    state.sp = Sp();
    state.pc = avr->pc / 2;
    state.cycle = avr->cycle;
    state.sleeping = avr->state == cpu_Sleeping;
    if (const std::uint8_t* ee = EepromOf(core_.get()))
        state.eeprom.assign(ee, ee + layout_.eepromBytes);
    return state;
}

bool TAvrMachine::SetData(std::uint32_t address, std::uint8_t value) {
    if (address > layout_.ramEnd)
        return false;
    avr_t* avr = core_.get();
    if (address == R_SREG)
        return SetStatus(value);
    const bool io = address >= 32 && address < layout_.sramStart && address != R_SPL &&
                    address != R_SPH && AVR_DATA_TO_IO(address) < MAX_IOs;
    if (io && avr->io[AVR_DATA_TO_IO(address)].w.c != nullptr) {
        auto& port = avr->io[AVR_DATA_TO_IO(address)].w;
        port.c(avr, static_cast<avr_io_addr_t>(address), value, port.param);
    } else {
        avr->data[address] = value;
    }
    return true;
}

bool TAvrMachine::SetStatus(std::uint8_t sreg) {
    avr_t* avr = core_.get();
    for (int bit = 0; bit < 8; ++bit)
        avr->sreg[bit] = static_cast<std::uint8_t>(sreg >> bit & 1);
    if (R_SREG <= layout_.ramEnd)
        avr->data[R_SREG] = sreg;
    return true;
}

bool TAvrMachine::SetStackPointer(std::uint16_t sp) {
    if (sp > layout_.ramEnd)
        return false;
    core_->data[R_SPL] = static_cast<std::uint8_t>(sp);
    core_->data[R_SPH] = static_cast<std::uint8_t>(sp >> 8);
    return true;
}

bool TAvrMachine::SetProgramCounter(std::uint32_t wordAddress) {
    if (wordAddress >= flash_.size() / 2)
        return false;
    core_->pc = wordAddress * 2;
    return true;
}

bool TAvrMachine::SetEeprom(std::uint32_t address, std::uint8_t value) {
    std::uint8_t* ee = EepromOf(core_.get());
    if (ee == nullptr || address >= layout_.eepromBytes)
        return false;
    ee[address] = value;
    return true;
}

void TAvrMachine::SetClock(std::uint32_t hertz) {
    clock_ = hertz;
    core_->frequency = hertz;
}

void TAvrMachine::SetBreakpoint(std::uint32_t wordAddress, bool on) {
    if (wordAddress >= flash_.size() / 2)
        return;
    if (on)
        marks_[wordAddress].fetch_or(kBreakpointMark, std::memory_order_relaxed);
    else
        marks_[wordAddress].fetch_and(static_cast<std::uint8_t>(~kBreakpointMark),
                                      std::memory_order_relaxed);
}

bool TAvrMachine::HasBreakpoint(std::uint32_t wordAddress) const {
    return wordAddress < flash_.size() / 2 &&
           (marks_[wordAddress].load(std::memory_order_relaxed) & kBreakpointMark) != 0;
}

std::vector<std::string> TAvrMachine::TakeMessages() {
    const std::lock_guard lock(messagesMutex_);
    std::vector<std::string> taken(messages_.begin(), messages_.end());
    messages_.clear();
    return taken;
}

void TAvrMachine::Report(int level, std::string text) {
    if (text.find("Invalid Opcode") != std::string::npos) {
        // "CORE: *** 0000: Invalid Opcode SP=08ff O=0001": the opcode follows "O=".
        const std::size_t at = text.rfind("O=");
        invalidOpcode_ =
            at == std::string::npos
                ? 0
                : static_cast<std::uint16_t>(std::strtoul(text.c_str() + at + 2, nullptr, 16));
        invalidOpcodeSeen_ = true;
    }
    if (level <= LOG_ERROR)
        lastError_ = text;
    const std::lock_guard lock(messagesMutex_);
    if (messages_.size() == kMaxMessages)
        messages_.pop_front();
    messages_.push_back(std::move(text));
}

} // namespace quorvel
