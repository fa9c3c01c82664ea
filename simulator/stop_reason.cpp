/*
 * Turns a `TStopReason` into a German sentence and tells which stops end the program for good.
 * `Final` separates the errors and the program's end, after which only a reset helps, from stops a
 * later run goes on from. `Text` builds one sentence per kind around the word address. It uses
 * `value` for the opcode, the jump target, the stack pointer or the cycle limit, and `detail` for
 * a crash.
 */
#include "stop_reason.h"

#include <cstdio>

namespace quorvel {

namespace {

std::string Hex(std::uint64_t value, int digits) {
    char text[24];
    // `%0*llX` pads to at least `digits` digits and never cuts a wider value: Hex(0x1A, 4) gives
    // "0x001A", Hex(0x12345, 4) gives "0x12345".
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::string WordAddressText(std::uint32_t address) {
    return Hex(address, 4);
}

bool TStopReason::Final() const {
    // Every kind is listed with no default, so a compiler can warn when a kind is added without
    // being sorted here.
    switch (kind) {
    case TStopKind::ProgramEnded:
    case TStopKind::InvalidOpcode:
    case TStopKind::OutsideFlash:
    case TStopKind::StackOutsideRam:
    case TStopKind::Crashed:
        return true;
    case TStopKind::StepDone:
    case TStopKind::Paused:
    case TStopKind::Breakpoint:
    case TStopKind::BreakInstruction:
    case TStopKind::CycleLimit:
        break;
    }
    // Only a value outside the enum gets here; it counts as not final.
    return false;
}

std::string TStopReason::Text() const {
    const std::string at = WordAddressText(address);
    switch (kind) {
    case TStopKind::StepDone:
        return "Angehalten bei " + at + ".";
    case TStopKind::Paused:
        return "Angehalten bei " + at + " (Anhalten).";
    case TStopKind::Breakpoint:
        return "Haltepunkt bei " + at + ".";
    case TStopKind::BreakInstruction:
        return "BREAK-Befehl bei " + at + ".";
    case TStopKind::ProgramEnded:
        return "Programm beendet: SLEEP bei " + at +
               " mit gesperrten Interrupts, nichts kann den Prozessor mehr wecken.";
    case TStopKind::InvalidOpcode:
        return "Ungültiger Befehl " + Hex(value, 4) + " bei " + at + ".";
    case TStopKind::OutsideFlash:
        return "Sprung außerhalb des Flash-Speichers: der Befehl bei " + at + " führt nach " +
               WordAddressText(static_cast<std::uint32_t>(value)) + ".";
    case TStopKind::StackOutsideRam:
        return "Der Stapelzeiger hat den RAM verlassen: SP = " + Hex(value, 4) +
               " nach dem Befehl bei " + at + ".";
    case TStopKind::Crashed:
        return "Der Simulator meldet einen Absturz bei " + at +
               (detail.empty() ? std::string(".") : ": " + detail);
    case TStopKind::CycleLimit:
        return "Die Grenze von " + std::to_string(value) + " Takten ist erreicht, bei " + at + ".";
    }
    // Only a value outside the enum gets here, and it gets the bare address.
    return at;
}

} // namespace quorvel
