/*
 * Maps the assembler's device names onto the simulator library's models and builds the German
 * messages shown when a program cannot be simulated. The library's names are gathered once, from
 * its `avr_kind` table, into a lower-case list. `SimulatorModelOf`, `SimulatableDevices` and the
 * message tail each check a candidate against that list. A device the assembler's table knows is
 * offered only when its simulator name is in this library.
 */
#include "simulated_devices.h"

#include "assembly/device_names.h"
#include "assembly/letter_case.h"

#include <sim_avr.h>
#include <sim_core_decl.h>

#include <algorithm>

namespace quorvel {

namespace {

/// Every name the library answers to, as it writes them (lower case).
const std::vector<std::string>& LibraryModels() {
    // Built on the first call and kept for the process; the `avr_kind` table ends at a null entry,
    // and null slots in a kind's names are skipped.
    static const std::vector<std::string> models = [] {
        std::vector<std::string> names;
        for (int kind = 0; avr_kind[kind] != nullptr; ++kind) {
            for (const char* name : avr_kind[kind]->names) {
                if (name != nullptr)
                    names.emplace_back(name);
            }
        }
        return names;
    }();
    return models;
}

bool LibraryKnows(std::string_view model) {
    const std::vector<std::string>& models = LibraryModels();
    return std::find(models.begin(), models.end(), model) != models.end();
}

// Joins the names with ", " and puts no separator before the first, so a single device gives just
// that name followed by the closing full stop.
std::string DeviceList() {
    std::string list;
    for (const std::string& name : SimulatableDevices())
        list += (list.empty() ? "" : ", ") + name;
    return "Simulieren lassen sich: " + list + ".";
}

} // namespace

std::optional<std::string> SimulatorModelOf(std::string_view assemblerName) {
    if (const std::optional<TDeviceNames> names = DeviceNamed(assemblerName)) {
        // A device the assembler's table knows, but whose simulator name is empty or unknown here,
        // is refused outright and not retried under its lowered name.
        if (!names->simulator.empty() && LibraryKnows(names->simulator))
            return std::string(names->simulator);
        return std::nullopt;
    }
    // A name the assembler's list lacks may still be one the library knows.
    const std::string lowered = AsciiLowered(assemblerName);
    // For example "ATmega328P", absent from the assembler's table, is looked up as "atmega328p".
    return LibraryKnows(lowered) ? std::optional(lowered) : std::nullopt;
}

std::vector<std::string> SimulatableDevices() {
    std::vector<std::string> names;
    for (const TDeviceNames& device : KnownDevices()) {
        if (!device.simulator.empty() && LibraryKnows(device.simulator))
            names.emplace_back(device.assembler);
    }
    return names;
}

std::string NoDeviceMessage() {
    return "Das Programm nennt keinen Baustein: weder „.device“ noch eine Include-Datei wie "
           "„m328Pdef.inc“ wurde gefunden. " +
           DeviceList();
}

std::string UnsupportedDeviceMessage(const TSourceDevice& device) {
    // The wording follows where the name came from: guessed from an include file's name, or
    // written in the source itself.
    const std::string where =
        device.fromIncludeName ? "nach dem Namen der Include-Datei in „" : "aus „";
    return "Der Baustein „" + device.name + "“ (" + where + device.file.filename().string() +
           "“, Zeile " + std::to_string(device.line) + ") lässt sich nicht simulieren. " +
           DeviceList();
}

} // namespace quorvel
