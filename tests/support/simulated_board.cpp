/*
 * Simulates an ATmega328P whose first UART is wired to a pseudo-terminal, and runs it on a
 * background thread. The constructor opens the terminal, builds the chip, loads the bootloader and
 * hooks the UART and MCUSR callbacks to TChip before starting Run. Run moves bytes between the
 * terminal and the chip in slices of 0.1 ms, and sleeps so that simulated time never gets ahead of
 * the wall clock. Stop joins the thread, so StopAndReadFlash and the destructor touch the chip
 * only after Run has ended. fault is the one field read from another thread, and the mutex guards
 * it.
 */
#include "simulated_board.h"

#include "assembly/text_file.h"

extern "C" {
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_io.h>
#include <simavr/sim_irq.h>
}

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace quorvel::test {

namespace {

// Also drives the pacing in Run: 16 cycles make one microsecond, and kSlice comes to 1,600 cycles.
constexpr std::uint32_t kClock = 16'000'000;
// The registers this board needs by address (data space of the ATmega328P).
constexpr avr_io_addr_t kMcusr = 0x54;
constexpr std::uint8_t kResetFlags = 0x0F; // PORF, EXTRF, BORF, WDRF
// The bit that ReadResetFlags adds whenever any reset cause is set.
constexpr std::uint8_t kExternalReset = 0x02;
constexpr avr_io_addr_t kUcsr0b = 0xC1;
// Run hands the chip a byte only while this bit of UCSR0B is set.
constexpr std::uint8_t kReceiverEnabled = 0x10;
// How much the chip runs between looks at the port: 0.1 ms.
constexpr avr_cycle_count_t kSlice = kClock / 10'000;

// Owns a descriptor and closes it once on destruction; -1 means none is held. Copying is deleted,
// so no two owners can close the same one.
struct TFd {
    int fd = -1;
    TFd() = default;
    explicit TFd(int f) : fd(f) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Appends strerror(errno), so it is used only right after a failing system call; simulator
// failures throw their own message instead.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("simulated board: " + what + ": " + std::strerror(errno));
}

// At least four upper-case digits: 0x7E00 gives "7E00", and wider values print more digits, which
// the 16 characters hold.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

// An unreadable file and a malformed one throw with different messages; the second carries the
// parser's error text.
THexImage ReadHexFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadProgramFile(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    THexRead read = ParseIntelHex(*text);
    if (!read.image)
        throw std::runtime_error(file.string() + ": " + read.error);
    return std::move(*read.image);
}

// Keeps the simulator's types out of the header. Apart from fault, these fields are used only by
// the constructor and then by the Run thread.
struct TSimulatedBoard::TChip {
    avr_t* avr = nullptr;
    TFd master;
    // Held open so that the port stays usable between the programmer tool's
    // runs: a pseudo-terminal whose other end nobody holds reports a hang-up.
    TFd slave;
    // Bytes read from the terminal that the chip has not taken yet.
    std::deque<std::uint8_t> toChip;
    // Bytes the chip sent that have not been written to the terminal yet; a partial write leaves
    // the rest here.
    std::vector<std::uint8_t> fromChip;
    // Toggled by the UART's XON and XOFF callbacks; it starts true so the first bytes can flow.
    bool chipTakesInput = true;
    mutable std::mutex faultMutex;
    std::string fault;

    ~TChip() {
        if (avr != nullptr) {
            avr_terminate(avr);
            std::free(avr);
        }
    }

    // The simulator calls these hooks while Run drives the chip, so they touch the queues from the
    // Run thread only.
    static void ChipSent(avr_irq_t*, std::uint32_t value, void* param) {
        static_cast<TChip*>(param)->fromChip.push_back(static_cast<std::uint8_t>(value));
    }
    static void InputRoom(avr_irq_t*, std::uint32_t, void* param) {
        static_cast<TChip*>(param)->chipTakesInput = true;
    }
    static void InputFull(avr_irq_t*, std::uint32_t, void* param) {
        static_cast<TChip*>(param)->chipTakesInput = false;
    }
    // A pseudo-terminal has no modem lines, so the reset pulse that the
    // programmer tool gives on DTR cannot arrive. The board answers as if
    // every reset came from that pin: the bootloader then stays to listen
    // instead of starting the program at once.
    static std::uint8_t ReadResetFlags(avr_t* avr, avr_io_addr_t address, void*) {
        // After a power-on reset MCUSR holds 0x01, and the read returns 0x03; 0x00 stays 0x00. The
        // stored register itself is left unchanged.
        const std::uint8_t flags = avr->data[address];
        return (flags & kResetFlags) != 0 ? flags | kExternalReset : flags;
    }
};

// The terminal is set up before the chip and the thread starts last, so Run never sees a
// half-built board. If any step throws, no thread exists yet and chip_ releases what was opened.
TSimulatedBoard::TSimulatedBoard(const std::filesystem::path& bootloaderHex)
    : chip_(std::make_unique<TChip>()) {
    TChip& chip = *chip_;
    // Non-blocking, so the read in Run returns at once when no byte is waiting.
    chip.master.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (chip.master.fd < 0 || ::grantpt(chip.master.fd) != 0 || ::unlockpt(chip.master.fd) != 0)
        Fail("no pseudo-terminal");
    char name[128] = {};
    if (::ptsname_r(chip.master.fd, name, sizeof name) != 0)
        Fail("no name for the pseudo-terminal");
    portPath_ = name;
    // The slave side is opened only to be held and to set its line discipline.
    chip.slave.fd = ::open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    if (chip.slave.fd < 0 || ::tcgetattr(chip.slave.fd, &raw) != 0)
        Fail("cannot open " + portPath_);
    ::cfmakeraw(&raw);
    if (::tcsetattr(chip.slave.fd, TCSANOW, &raw) != 0)
        Fail("cannot make " + portPath_ + " raw");

    chip.avr = avr_make_mcu_by_name("atmega328p");
    if (chip.avr == nullptr || avr_init(chip.avr) != 0)
        throw std::runtime_error("simulated board: the simulator has no ATmega328P");
    avr_t& avr = *chip.avr;
    avr.log = LOG_ERROR;
    avr.frequency = kClock;
    THexImage bootloader = ReadHexFile(bootloaderHex);
    // flashend is the last byte's address, so an image may end at flashend + 1 but not beyond.
    if (bootloader.runs.empty() || bootloader.EndAddress() > avr.flashend + 1)
        throw std::runtime_error("simulated board: " + bootloaderHex.string() +
                                 " is empty or does not fit the flash of an ATmega328P");
    for (THexImage::TRun& run : bootloader.runs)
        avr_loadcode(&avr, run.bytes.data(), static_cast<std::uint32_t>(run.bytes.size()),
                     run.address);
    // The chip starts at the first run's address, both now and after every reset.
    avr.reset_pc = bootloader.runs.front().address;
    avr.pc = avr.reset_pc;
    // Marks the whole flash as code, since the programmer tool writes its program outside the
    // loaded runs.
    avr.codeend = avr.flashend;

    // Read, change and write back the UART flags, so the other flags keep their values.
    std::uint32_t flags = 0;
    avr_ioctl(&avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    // Nothing on the terminal, and no sleeping of its own while the program
    // waits for input: this board keeps its own time.
    flags &= ~static_cast<std::uint32_t>(AVR_UART_FLAG_STDIO | AVR_UART_FLAG_POLL_SLEEP);
    avr_ioctl(&avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    const std::uint32_t uart = AVR_IOCTL_UART_GETIRQ('0');
    // Each hook gets &chip as its parameter, which the static TChip functions cast back.
    avr_irq_register_notify(avr_io_getirq(&avr, uart, UART_IRQ_OUTPUT), &TChip::ChipSent, &chip);
    avr_irq_register_notify(avr_io_getirq(&avr, uart, UART_IRQ_OUT_XON), &TChip::InputRoom, &chip);
    avr_irq_register_notify(avr_io_getirq(&avr, uart, UART_IRQ_OUT_XOFF), &TChip::InputFull, &chip);
    avr_register_io_read(&avr, kMcusr, &TChip::ReadResetFlags, &chip);

    // Started last, after every hook and field that Run relies on is in place.
    thread_ = std::thread([this] { Run(); });
}

// Joins the thread before chip_ is destroyed, so Run never uses a freed chip.
TSimulatedBoard::~TSimulatedBoard() {
    Stop();
}

// Can be called twice: after the first join the thread is no longer joinable, so a later call only
// sets the flag again.
void TSimulatedBoard::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

// After the join nothing changes the flash while it is copied; bytes flash to flashend inclusive
// make the whole flash.
std::vector<std::uint8_t> TSimulatedBoard::StopAndReadFlash() {
    Stop();
    const avr_t& avr = *chip_->avr;
    return {avr.flash, avr.flash + avr.flashend + 1};
}

// Run may write fault at any time, so the copy is taken under the mutex.
std::string TSimulatedBoard::Fault() const {
    const std::lock_guard lock(chip_->faultMutex);
    return chip_->fault;
}

void TSimulatedBoard::Run() {
    using TClock = std::chrono::steady_clock;
    TChip& chip = *chip_;
    avr_t& avr = *chip.avr;
    avr_irq_t* const input = avr_io_getirq(&avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    bool started = false;
    TClock::time_point start;
    avr_cycle_count_t startCycle = 0;
    // stop_ is checked once per pass, so Stop waits at most one slice plus one sleep.
    while (!stop_) {
        std::uint8_t buffer[256];
        // A read that fails or finds nothing is ignored and the loop goes on.
        const ssize_t got = ::read(chip.master.fd, buffer, sizeof buffer);
        if (got > 0)
            chip.toChip.insert(chip.toChip.end(), buffer, buffer + got);
        // Until the first byte arrives the chip does not run. Each pass polls for up to 10 ms, so
        // the bootloader's timeout only starts when the programmer talks, and pacing is measured
        // from that moment.
        if (!started) {
            if (chip.toChip.empty()) {
                pollfd wait{chip.master.fd, POLLIN, 0};
                ::poll(&wait, 1, 10);
                continue;
            }
            started = true;
            start = TClock::now();
            startCycle = avr.cycle;
        }
        // Bytes reach the chip only while its receiver is on and has room,
        // as a wire would deliver them only to a listening chip.
        while (chip.chipTakesInput && !chip.toChip.empty() &&
               (avr.data[kUcsr0b] & kReceiverEnabled) != 0) {
            const std::uint8_t byte = chip.toChip.front();
            chip.toChip.pop_front();
            avr_raise_irq(input, byte);
        }
        const avr_cycle_count_t sliceEnd = avr.cycle + kSlice;
        while (avr.cycle < sliceEnd) {
            const int state = avr_run(&avr);
            // The latest stop overwrites any earlier message, and the chip is reset and keeps
            // running.
            if (state == cpu_Done || state == cpu_Crashed) {
                const std::lock_guard lock(chip.faultMutex);
                chip.fault = "the chip stopped at 0x" + Hex(avr.pc) + " and was reset";
                avr_reset(&avr);
            }
        }
        // Bytes a write could not take stay queued for the next pass.
        if (!chip.fromChip.empty()) {
            const ssize_t written =
                ::write(chip.master.fd, chip.fromChip.data(), chip.fromChip.size());
            if (written > 0)
                chip.fromChip.erase(chip.fromChip.begin(), chip.fromChip.begin() + written);
        }
        // Cycles times 1000 divided by 16 gives nanoseconds: 1,600 cycles make 100,000 ns, that is
        // 0.1 ms.
        const auto simulated =
            std::chrono::nanoseconds((avr.cycle - startCycle) * 1000 / (kClock / 1'000'000));
        const auto ahead = start + simulated - TClock::now();
        // Sleeps only when more than 1 ms ahead. A simulation behind the clock runs on without
        // sleeping.
        if (ahead > std::chrono::milliseconds(1))
            std::this_thread::sleep_for(ahead);
    }
}

} // namespace quorvel::test
