// How fast a session runs a program freely, side by side with the simulator
// library's own command on the same ".hex" (both to the program's end, A and
// B in turns, the ratio of their instructions per second is the figure that
// counts), and what one step costs, alone and with the snapshot a window
// takes after it.
//
//     build/bench/simulator/simulator_bench [--rounds=N] [benchmark flags]

#include "simulator/simulator_session.h"
#include "tests/support/avra_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

// 200 passes of 62,500 SBIW/BRNE rounds: 50 million cycles, 25 million instructions.
const std::string kLoop = "    ldi r18, 200\n"
                          "outer:\n"
                          "    ldi r24, low(62500)\n"
                          "    ldi r25, high(62500)\n"
                          "inner:\n"
                          "    sbiw r24, 1\n"
                          "    brne inner\n"
                          "    dec r18\n"
                          "    brne outer\n"
                          "    cli\n"
                          "    sleep\n";

const std::string kDelayLoop = ".device ATmega328P\n" + kLoop;

// The same loop while timer 0 overflows every 256 cycles and its handler
// counts the overflows in r5:r3:r2, keeping the loop's flags in r7. The
// vectors before the timer's are filled with NOPs, not skipped with .org:
// the library's command takes a second piece of a ".hex" file for a boot
// loader and then waits for a debugger.
std::string TimerInterruptProgram() {
    std::string text = ".include \"m328Pdef.inc\"\n"
                       "    rjmp start\n";
    for (int word = 1; word < 0x20; ++word) // OVF0addr
        text += "    nop\n";
    return text +
           "    rjmp on_overflow\n"
           "on_overflow:\n"
           "    in r7, SREG\n"
           "    add r2, r6\n"
           "    adc r3, r4\n"
           "    adc r5, r4\n"
           "    out SREG, r7\n"
           "    reti\n"
           "start:\n"
           "    clr r2\n"
           "    clr r3\n"
           "    clr r4\n"
           "    clr r5\n"
           "    ldi r16, 1\n"
           "    mov r6, r16\n"
           "    ldi r16, 1<<TOIE0\n"
           "    sts TIMSK0, r16\n"
           "    ldi r16, 1<<CS00\n"
           "    out TCCR0B, r16\n"
           "    sei\n" +
           kLoop;
}

/// The instructions a program executes to its end, from its state there.
using TInstructionCount = std::uint64_t (*)(const TMachineState& end);

// Per outer pass: two LDIs, 62,500 times SBIW and BRNE, DEC and BRNE.
constexpr std::uint64_t kLoopInstructions = 200 * (2 + 62'500 * 2 + 2);

std::uint64_t DelayLoopInstructions(const TMachineState&) {
    return 1 + kLoopInstructions + 2;
}

// The set-up before the loop, the loop, CLI and SLEEP, and per overflow the
// vector's RJMP and the handler's six instructions.
std::uint64_t TimerInterruptInstructions(const TMachineState& end) {
    const std::uint64_t overflows =
        end.Register(2) | end.Register(3) << 8 | static_cast<std::uint64_t>(end.Register(5)) << 16;
    return 13 + kLoopInstructions + 2 + 7 * overflows;
}

struct TBenchProgram {
    TBenchProgram(const char* programName, const std::string& text, TInstructionCount counter)
        : name(programName), assembled({{"main.asm", text}}, "main.asm"), count(counter) {}

    const char* name;
    testing::TAssembledProgram assembled;
    TInstructionCount count;
    std::unique_ptr<TSimulatorSession> session;
    std::uint64_t instructions = 0;
};

std::unique_ptr<TBenchProgram> Prepare(const char* name, const std::string& text,
                                       TInstructionCount count) {
    auto program = std::make_unique<TBenchProgram>(name, text, count);
    if (!program->assembled.Assembled()) {
        std::fprintf(stderr, "%s does not assemble:\n%s\n", name,
                     program->assembled.Output().c_str());
        std::exit(1);
    }
    TSessionStart start = TSimulatorSession::Open(
        TSessionSetup::ForSource(program->assembled.Source(), program->assembled.Text()));
    if (!start.session) {
        std::fprintf(stderr, "%s: %s\n", name, start.error.c_str());
        std::exit(1);
    }
    program->session = std::move(start.session);
    return program;
}

/// A run's time on the clock on the wall and in CPU seconds. The machine is
/// shared: the CPU time is the figure another process's load does not blur.
struct TTimes {
    double wall = 0;
    double cpu = 0;
};

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

TTimes SessionTimes(TBenchProgram& program) {
    program.session->Reset();
    const auto start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    const TStopReason stop = program.session->Run(TRunKind::Continue);
    const TTimes times{std::chrono::duration<double>(Clock::now() - start).count(),
                       ProcessCpuSeconds() - cpuStart};
    if (stop.kind != TStopKind::ProgramEnded)
        std::fprintf(stderr, "%s: the session stopped early: %s\n", program.name,
                     stop.Text().c_str());
    program.instructions = program.count(program.session->Snapshot());
    return times;
}

/// The library's command on the program's ".hex", its output thrown away; its
/// times include starting the process and reading the file (milliseconds).
TTimes CommandTimes(const TBenchProgram& program) {
    const std::string hex = (program.assembled.Folder() / "main.hex").string();
    std::vector<std::string> arguments{"simavr", "-m", "atmega328p", "-f", "16000000", hex};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "simavr", &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "the simavr command cannot be started (package simavr)\n");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const TTimes times{std::chrono::duration<double>(Clock::now() - start).count(),
                       Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
    posix_spawn_file_actions_destroy(&actions);
    return times;
}

void SideBySide(int rounds) {
    std::vector<std::unique_ptr<TBenchProgram>> programs;
    programs.push_back(Prepare("delay loop", kDelayLoop, DelayLoopInstructions));
    programs.push_back(
        Prepare("timer interrupt", TimerInterruptProgram(), TimerInterruptInstructions));
    std::printf("Million instructions per second, best of %d runs each, session and command in "
                "turns\n",
                rounds);
    std::printf("%-16s %12s %-5s %9s %9s %7s\n", "program", "instructions", "time", "session",
                "command", "ratio");
    for (const auto& program : programs) {
        std::vector<TTimes> session;
        std::vector<TTimes> command;
        for (int round = 0; round < rounds; ++round) {
            session.push_back(SessionTimes(*program));
            command.push_back(CommandTimes(*program));
        }
        const double millions = static_cast<double>(program->instructions) / 1e6;
        for (const auto& [label, field] :
             {std::pair{"cpu", &TTimes::cpu}, {"wall", &TTimes::wall}}) {
            // The best of each: noise only ever slows.
            const auto fastest = [field](const std::vector<TTimes>& times) {
                double best = times.front().*field;
                for (const TTimes& time : times)
                    best = std::min(best, time.*field);
                return best;
            };
            const double sessionBest = fastest(session);
            const double commandBest = fastest(command);
            std::printf("%-16s %12llu %-5s %9.2f %9.2f %7.2f\n", program->name,
                        static_cast<unsigned long long>(program->instructions), label,
                        millions / sessionBest, millions / commandBest, commandBest / sessionBest);
        }
    }
    std::fflush(stdout);
}

/// A step as the window takes it: one instruction on the worker thread,
/// alone and followed by the snapshot the pane is drawn from.
void BM_Step(benchmark::State& state) {
    testing::TAssembledProgram assembled({{"main.asm", ".device ATmega328P\n"
                                                       "again: inc r16\n"
                                                       "    rjmp again\n"}},
                                         "main.asm");
    TSessionStart start =
        TSimulatorSession::Open(TSessionSetup::ForSource(assembled.Source(), assembled.Text()));
    const bool withSnapshot = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(start.session->Run(TRunKind::Step));
        if (withSnapshot)
            benchmark::DoNotOptimize(start.session->Snapshot());
    }
}
BENCHMARK(BM_Step)->ArgName("snapshot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvel

int main(int argc, char** argv) {
    int rounds = 3;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    quorvel::SideBySide(rounds);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
