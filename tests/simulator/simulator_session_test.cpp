// Small programs assembled by the real assembler and run on the simulator
// library through a session: what they compute, how many cycles they take,
// stepping, breakpoints, interrupts, the source lines of their addresses and
// every way a run stops.
#include "tests/simulator/simulated_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace quorvel {
namespace {

using testing::TSimulatedProgram;

// Writes "0x" and four upper-case hex digits. The 8-character buffer holds those 6 characters plus
// the terminator, which is enough for any 16-bit value, and the callers pass only such values.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

/// Product of two 16-bit numbers into r23:r22:r21:r20, from four 8 x 8 MULs.
std::string MultiplyProgram(unsigned a, unsigned b) {
    // a sits in r17:r16 and b in r19:r18, and the product is aL·bL + (aH·bL + aL·bH)·256 +
    // aH·bH·65536. Each MUL leaves its 16-bit result in r1:r0, and MOVW copies the first one into
    // r21:r20. r2 stays zero, so ADC r23, r2 adds only the carry. CLI followed by SLEEP ends the
    // program.
    return ".device ATmega328P\n"
           "    ldi r16, low(" +
           Hex4(a) +
           ")\n"
           "    ldi r17, high(" +
           Hex4(a) +
           ")\n"
           "    ldi r18, low(" +
           Hex4(b) +
           ")\n"
           "    ldi r19, high(" +
           Hex4(b) +
           ")\n"
           "    clr r2\n"
           "    mul r16, r18\n"
           "    movw r20, r0\n"
           "    clr r22\n"
           "    clr r23\n"
           "    mul r17, r18\n"
           "    add r21, r0\n"
           "    adc r22, r1\n"
           "    adc r23, r2\n"
           "    mul r16, r19\n"
           "    add r21, r0\n"
           "    adc r22, r1\n"
           "    adc r23, r2\n"
           "    mul r17, r19\n"
           "    add r22, r0\n"
           "    adc r23, r1\n"
           "    cli\n"
           "    sleep ; <end>\n";
}

TEST(SimulatorPrograms, MultiplyLeavesTheProductInItsRegisters) {
    // 0xFFFF × 0xFFFF = 0xFFFE0001 fills all four bytes and carries through every ADC, and 0 ×
    // 0xFFFF checks a zero result.
    for (const auto& [a, b] :
         {std::pair{0x1234u, 0xABCDu}, {0xFFFFu, 0xFFFFu}, {0x00FFu, 0x0101u}, {0u, 0xFFFFu}}) {
        SCOPED_TRACE(Hex4(a) + " x " + Hex4(b));
        TSimulatedProgram program(MultiplyProgram(a, b));
        ASSERT_NE(program.Session(), nullptr);
        const TStopReason stop = program.Session()->Run(TRunKind::Continue);
        EXPECT_EQ(stop.kind, TStopKind::ProgramEnded);
        const TMachineState state = program.Session()->Snapshot();
        // r23 is widened before the shift by 24, because a byte of 128 or more shifted that far
        // overflows a signed int.
        const std::uint32_t product = static_cast<std::uint32_t>(
            state.Register(20) | state.Register(21) << 8 | state.Register(22) << 16 |
            static_cast<std::uint32_t>(state.Register(23)) << 24);
        // a * b is unsigned and at most 0xFFFE0001, so it fits in 32 bits.
        EXPECT_EQ(product, a * b);
    }
}

TEST(SimulatorPrograms, DelayLoopsTakeTheCyclesTheirFormulaGives) {
    struct TCase {
        const char* name;
        std::string text;
        std::uint64_t cycles; // up to the line marked <done>
    };
    // Worked out, the first case is 2 + 200 000 − 1 = 200 001 cycles. In the second, each outer
    // pass is 1 + 749 + 1 + 2 = 753 cycles, so the total is 1 + 200 × 753 − 1 = 150 600.
    const TCase cases[] = {
        // Two LDIs, then 4 cycles a pass (SBIW 2, BRNE 2) less 1 for the last BRNE.
        {"sbiw loop",
         ".device ATmega328P\n"
         "    ldi r24, low(50000)\n"
         "    ldi r25, high(50000)\n"
         "delay: sbiw r24, 1\n"
         "    brne delay\n"
         "    nop ; <done>\n"
         "    cli\n"
         "    sleep\n",
         2 + 4 * 50000 - 1},
        // An outer pass is LDI, the inner loop (3 a pass less 1), DEC and BRNE.
        {"nested dec loops",
         ".device ATmega328P\n"
         "    ldi r18, 200\n"
         "outer: ldi r19, 250\n"
         "inner: dec r19\n"
         "    brne inner\n"
         "    dec r18\n"
         "    brne outer\n"
         "    nop ; <done>\n"
         "    cli\n"
         "    sleep\n",
         1 + 200 * (1 + (3 * 250 - 1) + 3) - 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSimulatedProgram program(c.text);
        ASSERT_NE(program.Session(), nullptr);
        // The second argument arms the breakpoint; false clears it again, as the timer test does.
        program.Session()->SetBreakpoint(program.AddressOf("<done>"), true);
        EXPECT_EQ(program.Session()->Run(TRunKind::Continue).kind, TStopKind::Breakpoint);
        // The run stops before the marked NOP executes, so the NOP's cycle is not in the count.
        EXPECT_EQ(program.Session()->Snapshot().cycle, c.cycles);
    }
}

// The stack pointer is set to RAMEND before the first call, so return addresses land in SRAM.
// add_two raises r16 by 2, and outer saves r16 on the stack around its own call of add_two.
const std::string kCallsProgram = ".include \"m328Pdef.inc\"\n"
                                  "    ldi r16, low(RAMEND)\n"
                                  "    out SPL, r16\n"
                                  "    ldi r16, high(RAMEND)\n"
                                  "    out SPH, r16\n"
                                  "    ldi r16, 1\n"
                                  "    rcall add_two ; <call add_two>\n"
                                  "    ldi r17, 5 ; <after add_two>\n"
                                  "    call outer ; <call outer>\n"
                                  "    cli ; <after outer>\n"
                                  "    sleep\n"
                                  "add_two:\n"
                                  "    inc r16 ; <add_two>\n"
                                  "    inc r16\n"
                                  "    ret\n"
                                  "outer:\n"
                                  "    push r16 ; <outer>\n"
                                  "    rcall add_two ; <outer calls>\n"
                                  "    pop r16 ; <outer after call>\n"
                                  "    ret\n";

TEST(SimulatorPrograms, StepOverRunsAWholeCallAndStepOutLeavesTheRoutine) {
    TSimulatedProgram program(kCallsProgram);
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    session->SetBreakpoint(program.AddressOf("<call add_two>"), true);
    // Continue stops before the RCALL executes, while r16 is still 1.
    ASSERT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::Breakpoint);

    // StepOver runs the RCALL, add_two and its RET as one step: r16 goes from 1 to 3, and the stop
    // is on the next line.
    EXPECT_EQ(session->Run(TRunKind::StepOver).kind, TStopKind::StepDone);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<after add_two>"));
    EXPECT_EQ(session->Snapshot().Register(16), 3);
    // Not a call: one instruction.
    session->Run(TRunKind::StepOver);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<call outer>"));

    // Into the routine, then into the routine it calls.
    session->Run(TRunKind::Step);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<outer>"));
    session->Run(TRunKind::Step);
    session->Run(TRunKind::Step);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<add_two>"));
    // Out of add_two back into outer, whose PUSH still holds a byte; then out of outer.
    EXPECT_EQ(session->Run(TRunKind::StepOut).kind, TStopKind::StepDone);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<outer after call>"));
    // The second StepOut runs the POP and outer's RET and stops on the CLI after the CALL.
    EXPECT_EQ(session->Run(TRunKind::StepOut).kind, TStopKind::StepDone);
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<after outer>"));
    // r16 is 3 at the PUSH, add_two raises it to 5, and the POP brings back the 3.
    EXPECT_EQ(session->Snapshot().Register(16), 3) << "outer's POP gave back what it saved";
}

TEST(SimulatorPrograms, StepOverStopsAtABreakpointInsideTheCall) {
    TSimulatedProgram program(kCallsProgram);
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    session->SetBreakpoint(program.AddressOf("<call outer>"), true);
    ASSERT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::Breakpoint);
    // The breakpoint is set while stopped on the CALL, so the StepOver through outer runs into it
    // at add_two's first line.
    session->SetBreakpoint(program.AddressOf("<add_two>"), true);
    const TStopReason stop = session->Run(TRunKind::StepOver);
    EXPECT_EQ(stop.kind, TStopKind::Breakpoint);
    // The reported address is the breakpoint's word, not the line after the CALL.
    EXPECT_EQ(stop.address, program.AddressOf("<add_two>"));
}

TEST(SimulatorPrograms, ABreakpointInALoopStopsOnEveryPass) {
    TSimulatedProgram program(".device ATmega328P\n"
                              "    ldi r16, 5\n"
                              "    clr r17\n"
                              "again: inc r17 ; <body>\n"
                              "    dec r16\n"
                              "    brne again\n"
                              "    cli\n"
                              "    sleep ; <end>\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    // Five passes: r16 counts down from 5 to 0 while r17 counts up.
    const std::uint32_t body = program.AddressOf("<body>");
    session->SetBreakpoint(body, true);
    for (int pass = 0; pass < 5; ++pass) {
        // Each Continue starts on the breakpoint's own address and runs past it, because a run's
        // first instruction is not stopped at; it stops again one pass later.
        const TStopReason stop = session->Run(TRunKind::Continue);
        EXPECT_EQ(stop.kind, TStopKind::Breakpoint) << "pass " << pass;
        EXPECT_EQ(stop.address, body);
        // The stop comes before INC runs, so r17 equals the number of passes already finished.
        EXPECT_EQ(session->Snapshot().Register(17), pass) << "the body has not run yet";
    }
    const TStopReason end = session->Run(TRunKind::Continue);
    // After the fifth pass BRNE falls through to CLI and SLEEP, and ProgramEnded reports the
    // SLEEP's address.
    EXPECT_EQ(end.kind, TStopKind::ProgramEnded);
    EXPECT_EQ(end.address, program.AddressOf("<end>"));
    EXPECT_EQ(session->Snapshot().Register(17), 5);
}

TEST(SimulatorPrograms, TimerZeroOverflowInterruptCountsItsPeriods) {
    // The reset vector jumps past the vector table to start, and the Timer0 overflow vector jumps
    // to on_overflow. TOIE0 and SEI enable the interrupt before the timer is started.
    TSimulatedProgram program(".include \"m328Pdef.inc\"\n"
                              ".org 0\n"
                              "    rjmp start\n"
                              ".org OVF0addr\n"
                              "    rjmp on_overflow\n"
                              ".org INT_VECTORS_SIZE\n"
                              "start:\n"
                              "    clr r20\n"
                              "    ldi r16, 1<<TOIE0\n"
                              "    sts TIMSK0, r16\n"
                              "    sei\n"
                              "    ldi r16, 1<<CS00 ; no prescaler: an overflow each 256 cycles\n"
                              "    out TCCR0B, r16\n"
                              "running: rjmp running ; <running>\n"
                              "on_overflow:\n"
                              "    inc r20\n"
                              "    reti\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    const std::uint32_t running = program.AddressOf("<running>");
    // The first stop shows that the setup has run. The breakpoint is then cleared, because the
    // idle loop would hit it again every 2 cycles.
    session->SetBreakpoint(running, true);
    ASSERT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::Breakpoint);
    session->SetBreakpoint(running, false);
    const std::uint64_t started = session->Snapshot().cycle;
    // Half a period more, so that the last overflow's handler has run.
    session->SetCycleLimit(100 * 256 + 128);
    const TStopReason stop = session->Run(TRunKind::Continue);
    EXPECT_EQ(stop.kind, TStopKind::CycleLimit);
    const TMachineState state = session->Snapshot();
    // The check is GE because the run stops only after the instruction that crosses the limit.
    EXPECT_GE(state.cycle, started + 100 * 256 + 128);
    EXPECT_EQ(state.Register(20), 100);
}

TEST(SimulatorPrograms, ARoutineInAnIncludedFileMapsToThatFilesLines) {
    TSimulatedProgram program(".include \"m328Pdef.inc\"\n"
                              ".macro twice\n"
                              "    inc @0\n"
                              "    inc @0\n"
                              ".endm\n"
                              "    ldi r16, 0\n"
                              "    rcall toggle ; <call>\n"
                              "    twice r18 ; <macro>\n"
                              "    cli\n"
                              "    sleep\n"
                              ".include \"lib/routines.inc\"\n",
                              {{"lib/routines.inc", "; routines kept apart\n"
                                                    "toggle:\n"
                                                    "    com r16 ; <toggle>\n"
                                                    "    ret\n"}});
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    // Two steps run the LDI and the RCALL, leaving the PC on toggle's COM.
    session->Run(TRunKind::Step);
    session->Run(TRunKind::Step);
    const std::optional<TSourcePlace> place = program.Map().PlaceOf(session->Snapshot().pc);
    ASSERT_TRUE(place.has_value());
    // The map's file entry must equal the canonical path of the included file.
    EXPECT_EQ(program.Map().Files().at(place->file),
              std::filesystem::canonical(program.Program().Folder() / "lib/routines.inc"));
    EXPECT_EQ(place->line, program.LineOf("<toggle>", "lib/routines.inc"));

    // Both words of the macro map to the line that calls it.
    const std::uint32_t macro = program.AddressOf("<macro>");
    // twice expands to two INCs of one word each, at macro and macro + 1.
    for (const std::uint32_t word : {macro, macro + 1}) {
        const std::optional<TSourcePlace> inMacro = program.Map().PlaceOf(word);
        ASSERT_TRUE(inMacro.has_value());
        EXPECT_EQ(inMacro->line, program.LineOf("<macro>"));
        EXPECT_TRUE(inMacro->inMacro);
    }
}

TEST(SimulatorPrograms, ChangedStateTakesPartInTheNextStep) {
    TSimulatedProgram program(".device ATmega328P\n"
                              "    ldi r16, 7\n"
                              "    mov r17, r16 ; <copy>\n"
                              "    add r17, r16\n"
                              "    brcs carried ; <branch>\n"
                              "    nop\n"
                              "carried: cli ; <carried>\n"
                              "    sleep\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    session->SetBreakpoint(program.AddressOf("<copy>"), true);
    ASSERT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::Breakpoint);
    // The register is set while stopped before the MOV, so r16 holds 200 instead of 7.
    ASSERT_TRUE(session->SetRegister(16, 200));
    session->Run(TRunKind::Step);
    EXPECT_EQ(session->Snapshot().Register(17), 200);
    // 200 + 200 = 400 = 256 + 144, so r17 ends up 144 and the carry, bit 0 of the status register,
    // is set.
    session->Run(TRunKind::Step);
    EXPECT_EQ(session->Snapshot().Register(17), 144) << "200 + 200 wraps";
    EXPECT_TRUE(session->Snapshot().Flag(0)) << "and sets the carry";
    // Clearing the carry by hand keeps the branch from jumping.
    ASSERT_TRUE(session->SetStatus(0));
    // SetStatus(0) cleared every flag, so BRCS falls through to the NOP.
    session->Run(TRunKind::Step);
    EXPECT_NE(program.CurrentLine(), program.LineOf("<carried>"));
    // The program counter can be set as well.
    ASSERT_TRUE(session->SetProgramCounter(program.AddressOf("<carried>")));
    EXPECT_EQ(program.CurrentLine(), program.LineOf("<carried>"));
    // 0x4000 words is 16 384 words, the first word past the ATmega328P's 32 KB of flash.
    EXPECT_FALSE(session->SetProgramCounter(0x4000)) << "outside the flash";
    // Only registers 0 to 31 exist.
    EXPECT_FALSE(session->SetRegister(32, 1));
    // Data addresses end at RAMEND, 0x8FF.
    EXPECT_FALSE(session->SetData(0x900, 1)) << "beyond RAMEND";
}

TEST(SimulatorPrograms, EveryWayARunStopsHasItsReasonAndPlace) {
    struct TCase {
        const char* name;
        std::string body; // after ".include m328Pdef.inc"; <here> marks the stop's line
        TStopKind kind;
        std::uint64_t value;
        const char* text; // part of the German text
    };
    // value holds the stop's detail: the opcode word for an invalid instruction, the word target
    // for a jump outside flash, the resulting stack pointer for stack faults, and 0 otherwise.
    // SRAM_START is 0x100 here, so the first PUSH leaves SP at 0xFF and the second leaves 0xFE. A
    // POP at the reset SP of 0x8FF raises it to 0x900.
    const TCase cases[] = {
        {"sleep with interrupts disabled", "    nop\n    cli\n    sleep ; <here>\n",
         TStopKind::ProgramEnded, 0, "Programm beendet"},
        {"break", "    nop\n    break ; <here>\n    cli\n    sleep\n", TStopKind::BreakInstruction,
         0, "BREAK"},
        {"invalid opcode", "    nop\n    .dw 0x0001 ; <here>\n", TStopKind::InvalidOpcode, 1,
         "Ungültiger Befehl 0x0001"},
        {"jump outside the flash",
         "    ldi r30, low(0x5000)\n    ldi r31, high(0x5000)\n    ijmp ; <here>\n",
         TStopKind::OutsideFlash, 0x5000, "außerhalb des Flash"},
        {"stack below the SRAM",
         "    ldi r16, low(SRAM_START)\n    out SPL, r16\n    ldi r16, high(SRAM_START)\n"
         "    out SPH, r16\n    push r0\n    push r0 ; <here>\n",
         TStopKind::StackOutsideRam, 0xFE, "Stapelzeiger"},
        {"stack above RAMEND", "    nop\n    pop r0 ; <here>\n", TStopKind::StackOutsideRam, 0x900,
         "Stapelzeiger"},
        {"write beyond the RAM", "    sts 0x0900, r0 ; <here>\n", TStopKind::Crashed, 0, "Absturz"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSimulatedProgram program(".include \"m328Pdef.inc\"\n" + c.body);
        ASSERT_NE(program.Session(), nullptr);
        const TStopReason stop = program.Session()->Run(TRunKind::Continue);
        EXPECT_EQ(stop.kind, c.kind) << stop.Text();
        // Every stop reports the address of the instruction that caused it, not of the one after
        // it.
        EXPECT_EQ(stop.address, program.AddressOf("<here>"));
        EXPECT_EQ(stop.value, c.value);
        EXPECT_NE(stop.Text().find(c.text), std::string::npos) << stop.Text();
        // A final stop repeats unchanged on each further Continue until Reset.
        if (stop.Final()) {
            EXPECT_EQ(program.Session()->Run(TRunKind::Continue), stop)
                << "the program cannot go on until it is reset";
        }
    }
}

TEST(SimulatorPrograms, BreakStopsBeforeItAndTheRunGoesOnAfterIt) {
    TSimulatedProgram program(".device ATmega328P\n"
                              "    break ; <break>\n"
                              "    ldi r16, 1\n"
                              "    cli\n"
                              "    sleep\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    // Step executes the BREAK at address 0 instead of stopping on it.
    EXPECT_EQ(session->Run(TRunKind::Step).kind, TStopKind::StepDone)
        << "the first instruction of a run is not stopped at";
    session->Reset();
    // A run from the BREAK's own address steps over it.
    EXPECT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::ProgramEnded);
    EXPECT_EQ(session->Snapshot().Register(16), 1);
}

TEST(SimulatorPrograms, CycleLimitStopsAnEndlessRunAndResetStartsAgain) {
    TSimulatedProgram program(".device ATmega328P\n"
                              "again: inc r16\n"
                              "    rjmp again\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    // Each pass is an INC of 1 cycle and an RJMP of 2. The run stops after the instruction that
    // reaches 1000, so the cycle count lands between 1000 and 1002.
    session->SetCycleLimit(1000);
    const TStopReason stop = session->Run(TRunKind::Continue);
    EXPECT_EQ(stop.kind, TStopKind::CycleLimit);
    EXPECT_NE(stop.Text().find("1000 Takten"), std::string::npos) << stop.Text();
    const TMachineState state = session->Snapshot();
    EXPECT_GE(state.cycle, 1000u);
    EXPECT_LT(state.cycle, 1003u);
    // The limit counts from each run's start.
    EXPECT_EQ(session->Run(TRunKind::Continue).kind, TStopKind::CycleLimit);
    EXPECT_GE(session->Snapshot().cycle, 2000u);

    session->Reset();
    const TMachineState reset = session->Snapshot();
    EXPECT_EQ(reset.cycle, 0u);
    EXPECT_EQ(reset.pc, 0u);
    EXPECT_EQ(reset.Register(16), 0);
    // 0x8FF is the ATmega328P's RAMEND. Reset puts the stack pointer there, clears the cycle
    // count, the PC and the registers, and forgets the last stop.
    EXPECT_EQ(reset.sp, 0x8FF);
    EXPECT_EQ(session->LastStop(), std::nullopt);
}

TEST(SimulatorPrograms, EepromDataIsLoadedAndCanBeChanged) {
    TSimulatedProgram program(".device ATmega328P\n"
                              "    cli\n"
                              "    sleep\n"
                              ".eseg\n"
                              ".db 0x12, 0x34\n");
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    TMachineState state = session->Snapshot();
    // The ATmega328P has 1024 bytes of EEPROM, and the .eseg bytes land at addresses 0 and 1.
    ASSERT_EQ(state.eeprom.size(), 1024u);
    EXPECT_EQ(state.eeprom[0], 0x12);
    EXPECT_EQ(state.eeprom[1], 0x34);
    EXPECT_EQ(state.eeprom[2], 0xFF) << "erased";
    EXPECT_TRUE(session->SetEeprom(2, 0x56));
    // Index 1024 is one past the end and is refused.
    EXPECT_FALSE(session->SetEeprom(1024, 0));
    EXPECT_EQ(session->Snapshot().eeprom[2], 0x56);
}

const std::string kEndless = ".device ATmega328P\n"
                             "again: inc r16\n"
                             "    rjmp again\n";

TEST(SimulatorRuns, PauseStopsAnEndlessLoop) {
    TSimulatedProgram program(kEndless);
    TSimulatorSession* session = program.Session();
    ASSERT_NE(session, nullptr);
    // The count is atomic so that it can be raised from the run's own thread while the test thread
    // reads it.
    std::atomic<int> heard{0};
    session->SetStopListener([&heard](const TStopReason&) { ++heard; });
    // Start returns at once while the run goes on, unlike Run, which returns its stop.
    ASSERT_TRUE(session->Start(TRunKind::Continue));
    EXPECT_TRUE(session->Running());
    EXPECT_FALSE(session->Start(TRunKind::Continue)) << "one run at a time";
    EXPECT_FALSE(session->SetRegister(16, 0)) << "no changes while running";

    // Snapshots during the run are taken between two instructions.
    const TMachineState first = session->Snapshot();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TMachineState second = session->Snapshot();
    EXPECT_GT(second.cycle, first.cycle);
    // data holds 0x900 bytes, addresses 0 to RAMEND 0x8FF.
    EXPECT_EQ(second.data.size(), 0x900u);

    session->Pause();
    // Wait returns true once the run has stopped within the given time.
    ASSERT_TRUE(session->Wait(std::chrono::seconds(10)));
    EXPECT_FALSE(session->Running());
    ASSERT_TRUE(session->LastStop().has_value());
    EXPECT_EQ(session->LastStop()->kind, TStopKind::Paused);
    // Close ends the session before heard is read, so no later call can change the count of one.
    program.Close();
    EXPECT_EQ(heard.load(), 1);
}

// On Linux, /proc/self/task has one entry per thread of this process.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST(SimulatorRuns, DestroyingTheSessionDuringARunLeavesNoThread) {
    const int before = ThreadCount();
    TSimulatedProgram program(kEndless);
    ASSERT_NE(program.Session(), nullptr);
    ASSERT_TRUE(program.Session()->Start(TRunKind::Continue));
    // Start adds exactly one thread, and Close removes it again while the run is still going.
    EXPECT_EQ(ThreadCount(), before + 1);
    program.Close();
    EXPECT_EQ(ThreadCount(), before);
}

TEST(SimulatorRuns, TwoSessionsInOneProcessKeepTheirOwnDevices) {
    TSimulatedProgram first(kEndless);
    TSimulatedProgram second(".device ATtiny85\n"
                             "    .dw 0x0001\n");
    ASSERT_NE(first.Session(), nullptr);
    ASSERT_NE(second.Session(), nullptr);
    // The limit lets the first session's background run end on its own after 500 cycles.
    first.Session()->SetCycleLimit(500);
    ASSERT_TRUE(first.Session()->Start(TRunKind::Continue));
    // While the first session runs, the second runs in the foreground into the invalid word 0x0001
    // on its ATtiny85.
    EXPECT_EQ(second.Session()->Run(TRunKind::Continue).kind, TStopKind::InvalidOpcode);
    first.Session()->Wait();
    EXPECT_EQ(first.Session()->LastStop()->kind, TStopKind::CycleLimit)
        << "the other device's invalid opcode is not this one's";
    // The ATtiny85 has 8 KB of flash and SRAM from 0x60, so each session keeps its own device
    // model.
    EXPECT_EQ(second.Session()->Device().flashBytes, 8192u);
    EXPECT_EQ(second.Session()->Device().sramStart, 0x60u);
    EXPECT_FALSE(second.Session()->TakeMessages().empty());
}

} // namespace
} // namespace quorvel
