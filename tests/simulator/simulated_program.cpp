/*
 * Builds a test program from source texts held in memory. The constructor assembles them with
 * main.asm as the entry file, opens a simulator session on the result and reads the source map
 * from the object file. At the first of these steps that fails it records a test failure and
 * stops. LineOf searches the stored texts for a marker, AddressOf turns a marked line into a code
 * address through the map, and CurrentLine maps the session's program counter back to a line of
 * main.asm.
 */
#include "tests/simulator/simulated_program.h"

#include "assembly/device_of_source.h"
#include "editor/core/line_breaks.h"

namespace quorvel::testing {

std::map<std::string, std::string>
TSimulatedProgram::Files(const std::string& mainText, std::map<std::string, std::string> others) {
    // main.asm is written after the other files, so it replaces any entry of that name in others.
    others["main.asm"] = mainText;
    return others;
}

TSimulatedProgram::TSimulatedProgram(const std::string& mainText,
                                     const std::map<std::string, std::string>& otherFiles)
    : files_(Files(mainText, otherFiles)), program_(files_, "main.asm") {
    if (!program_.Assembled()) {
        ADD_FAILURE() << "the assembler failed:\n" << program_.Output();
        return;
    }
    TSessionStart start =
        TSimulatorSession::Open(TSessionSetup::ForSource(program_.Source(), mainText));
    if (!start.session) {
        ADD_FAILURE() << "no session: " << start.error;
        return;
    }
    TSourceMapRead read = ReadObjectFileOf(program_.Source(), IncludeFolders(program_.Source()));
    if (!read.map) {
        ADD_FAILURE() << "no source map: " << read.error;
        return;
    }
    // session_ and map_ are set only after all three steps succeeded; on any failure Session()
    // stays null.
    session_ = std::move(start.session);
    map_ = std::move(*read.map);
}

int TSimulatedProgram::LineOf(const std::string& marker, const std::string& file) const {
    const std::string& text = files_.at(file.empty() ? "main.asm" : file);
    int number = 0;
    int found = 0;
    SplitLines(text, [&](std::string_view line) {
        ++number;
        // Lines count from 1, so found == 0 means no match yet, and only the first line holding
        // the marker is kept.
        if (found == 0 && line.find(marker) != std::string_view::npos)
            found = number;
    });
    if (found == 0)
        ADD_FAILURE() << "no line holds " << marker;
    return found;
}

std::uint32_t TSimulatedProgram::AddressOf(const std::string& marker,
                                           const std::string& file) const {
    const std::optional<std::size_t> index =
        map_.FileIndex(program_.Folder() / (file.empty() ? "main.asm" : file));
    const std::optional<std::uint32_t> address =
        index ? map_.AddressOfLine(*index, LineOf(marker, file)) : std::nullopt;
    if (!address)
        ADD_FAILURE() << "no code on the line of " << marker;
    return address.value_or(0);
}

int TSimulatedProgram::CurrentLine() const {
    const std::optional<TSourcePlace> place = map_.PlaceOf(session_->Snapshot().pc);
    const std::optional<std::size_t> main = map_.FileIndex(program_.Source());
    // Gives 0 when the PC has no mapped place or lies in a file other than main.asm.
    return place && main && place->file == *main ? place->line : 0;
}

} // namespace quorvel::testing
