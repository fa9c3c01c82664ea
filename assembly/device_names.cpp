/*
 * Keeps one table of AVR devices under the names the assembler, the simulator library and the
 * programmer give them, and maps between an assembler device name, its include file name and that
 * table. DeviceNamed looks a name up directly, DeviceIncludeName turns a name into a file name
 * through IncludeStem, and DeviceOfIncludeName runs the other way by cutting off "def.inc" and
 * comparing the rest with the stem of each entry. Every lookup ignores letter case and returns the
 * first matching entry in table order.
 */
#include "device_names.h"

#include "assembly/letter_case.h"

#include <algorithm>

namespace quorvel {

namespace {

// The simulator library has no separate model for the "A" and "PA" revisions
// of a part; they run the same code on the same peripherals, so they use the
// model of the part they revise. The 328PB has other peripherals and none.
const std::vector<TDeviceNames> kDevices = {
    {"ATtiny4", "", "t4"},
    {"ATtiny5", "", "t5"},
    {"ATtiny9", "", "t9"},
    {"ATtiny10", "", "t10"},
    {"ATtiny11", "", "t11"},
    {"ATtiny12", "", "t12"},
    {"ATtiny13", "attiny13", "t13"},
    {"ATtiny13A", "attiny13a", "t13a"},
    {"ATtiny15", "", "t15"},
    {"ATtiny20", "", "t20"},
    {"ATtiny22", "", ""},
    {"ATtiny24", "attiny24", "t24"},
    {"ATtiny24A", "attiny24", "t24a"},
    {"ATtiny25", "attiny25", "t25"},
    {"ATtiny26", "", "t26"},
    {"ATtiny28", "", "t28"},
    {"ATtiny44", "attiny44", "t44"},
    {"ATtiny44A", "attiny44", "t44a"},
    {"ATtiny45", "attiny45", "t45"},
    {"ATtiny48", "", "t48"},
    {"ATtiny84", "attiny84", "t84"},
    {"ATtiny85", "attiny85", "t85"},
    {"ATtiny88", "", "t88"},
    {"ATtiny261A", "", "t261a"},
    {"ATtiny461A", "", "t461a"},
    {"ATtiny861A", "", "t861a"},
    {"ATtiny2313", "attiny2313", "t2313"},
    {"ATtiny2313A", "attiny2313a", "t2313a"},
    {"ATtiny4313", "attiny4313", "t4313"},
    {"AT90S1200", "", "1200"},
    {"AT90S2313", "", "2313"},
    {"AT90S2323", "", ""},
    {"AT90S2333", "", "2333"},
    {"AT90S2343", "", "2343"},
    {"AT90S4414", "", "4414"},
    {"AT90S4433", "", "4433"},
    {"AT90S4434", "", "4434"},
    {"AT90S8515", "", "8515"},
    {"AT90C8534", "", ""},
    {"AT90S8535", "", "8535"},
    {"ATmega8", "atmega8", "m8"},
    {"ATmega8A", "atmega8", "m8a"},
    {"ATmega161", "", "m161"},
    {"ATmega162", "", "m162"},
    {"ATmega163", "", "m163"},
    {"ATmega16", "atmega16", "m16"},
    {"ATmega323", "", "m323"},
    {"ATmega32", "atmega32", "m32"},
    {"ATmega603", "", ""},
    {"ATmega103", "", "m103"},
    {"ATmega104", "", ""},
    {"ATmega128", "atmega128", "m128"},
    {"ATmega128A", "atmega128", "m128a"},
    {"ATmega48", "atmega48", "m48"},
    {"ATmega48A", "atmega48", "m48a"},
    {"ATmega48P", "atmega48p", "m48p"},
    {"ATmega48PA", "atmega48pa", "m48pa"},
    {"ATmega88", "atmega88", "m88"},
    {"ATmega88A", "atmega88", "m88a"},
    {"ATmega88P", "atmega88p", "m88p"},
    {"ATmega88PA", "atmega88pa", "m88pa"},
    {"ATmega168", "atmega168", "m168"},
    {"ATmega168A", "atmega168", "m168a"},
    {"ATmega168P", "atmega168p", "m168p"},
    {"ATmega168PA", "atmega168pa", "m168pa"},
    {"ATmega328", "atmega328", "m328"},
    {"ATmega328P", "atmega328p", "m328p"},
    {"ATmega328PB", "", "m328pb"},
    {"ATmega8515", "", "m8515"},
    {"ATmega1280", "atmega1280", "m1280"},
    {"ATmega164P", "atmega164p", "m164p"},
    {"ATmega164PA", "atmega164pa", "m164pa"},
    {"ATmega324P", "atmega324p", "m324p"},
    {"ATmega324PA", "atmega324pa", "m324pa"},
    {"ATmega644", "atmega644", "m644"},
    {"ATmega644P", "atmega644p", "m644p"},
    {"ATmega644PA", "atmega644p", "m644pa"},
    {"ATmega1284P", "atmega1284p", "m1284p"},
    {"ATmega1284PA", "atmega1284p", "m1284p"},
    {"ATmega2560", "atmega2560", "m2560"},
    {"AT94K", "", ""},
    // Devices whose include files the assembler ships although its device
    // list lacks them.
    {"AT90PWM2", "", "pwm2"},
    {"AT90PWM3", "", "pwm3"},
    {"ATmega165", "", "m165"},
    {"ATmega169", "", "m169"},
    {"ATmega2561", "", "m2561"},
    {"ATmega325", "", "m325"},
    {"ATmega3250", "", "m3250"},
    {"ATmega329", "", "m329"},
    {"ATmega3290", "", "m3290"},
    {"ATmega406", "", "m406"},
    {"ATmega64", "", "m64"},
    {"ATmega649", "", "m649"},
    {"ATmega8535", "", "m8535"},
};

/// The part of a device name that its include file names: "ATmega328P" is
/// "m328P", "ATtiny85" "tn85", "AT90S8515" "8515", "AT90PWM2" "pwm2".
std::string IncludeStem(std::string_view name) {
    // Prefixes are tried in order and the first match wins, so "AT90S" must come before "AT90":
    // otherwise "AT90S8515" would give "S8515" instead of "8515".
    for (const auto& [prefix, stem] :
         {std::pair{std::string_view("ATmega"), "m"}, std::pair{std::string_view("ATtiny"), "tn"},
          std::pair{std::string_view("AT90S"), ""}, std::pair{std::string_view("AT90"), ""}}) {
        if (name.starts_with(prefix))
            return stem + std::string(name.substr(prefix.size()));
    }
    // A name with none of the prefixes keeps its whole text: "AT94K" gives "AT94Kdef.inc".
    return std::string(name);
}

} // namespace

// Hands out the table itself rather than a copy; it lives for the whole program.
const std::vector<TDeviceNames>& KnownDevices() {
    return kDevices;
}

std::optional<TDeviceNames> DeviceNamed(std::string_view assemblerName) {
    // A linear scan; the first entry whose assembler name matches wins.
    const auto found = std::find_if(kDevices.begin(), kDevices.end(), [&](const TDeviceNames& d) {
        return EqualIgnoringCase(d.assembler, assemblerName);
    });
    // The returned copy stays usable after the call, since its views point into string literals,
    // which live for the whole program.
    return found == kDevices.end() ? std::nullopt : std::optional(*found);
}

std::string DeviceIncludeName(std::string_view assemblerName) {
    // "ATmega328P" becomes "m" + "328P" + "def.inc" = "m328Pdef.inc"; "AT90PWM2" fails "AT90S",
    // matches "AT90" and gives "PWM2def.inc".
    return IncludeStem(assemblerName) + "def.inc";
}

std::optional<TDeviceNames> DeviceOfIncludeName(std::string_view fileName) {
    constexpr std::string_view kSuffix = "def.inc";
    // The name must be longer than the suffix, so a bare "def.inc" with an empty stem is refused;
    // the suffix itself matches in any case, so "M328PDEF.INC" passes.
    if (fileName.size() <= kSuffix.size() ||
        !EqualIgnoringCase(fileName.substr(fileName.size() - kSuffix.size()), kSuffix))
        return std::nullopt;
    const std::string_view stem = fileName.substr(0, fileName.size() - kSuffix.size());
    const auto found = std::find_if(kDevices.begin(), kDevices.end(), [&](const TDeviceNames& d) {
        // The stem is recomputed for each entry: "tn85def.inc" leaves "tn85", which equals "tn" +
        // "85" from "ATtiny85".
        return EqualIgnoringCase(IncludeStem(d.assembler), stem);
    });
    return found == kDevices.end() ? std::nullopt : std::optional(*found);
}

} // namespace quorvel
