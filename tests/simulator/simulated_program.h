#pragma once

// A program the team writes, assembled by the real assembler in a private
// folder and opened in a simulator session, with its source map.

#include "assembly/source_map.h"
#include "simulator/simulator_session.h"
#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace quorvel::testing {

class TSimulatedProgram {
public:
    explicit TSimulatedProgram(const std::string& mainText,
                               const std::map<std::string, std::string>& otherFiles = {});

    /// Null when the program did not assemble or the session did not open;
    /// the test has failed then.
    TSimulatorSession* Session() const { return session_.get(); }
    const TSourceMap& Map() const { return map_; }
    const TAssembledProgram& Program() const { return program_; }
    /// Ends the session (and its run) before the test ends.
    void Close() { session_.reset(); }

    /// The 1-based line of `file` (the main source by default) holding `marker`.
    int LineOf(const std::string& marker, const std::string& file = {}) const;
    /// The first word address of the line holding `marker`.
    std::uint32_t AddressOf(const std::string& marker, const std::string& file = {}) const;
    /// The line of the main source the program counter stands on, 0 for none.
    int CurrentLine() const;

private:
    static std::map<std::string, std::string> Files(const std::string& mainText,
                                                    std::map<std::string, std::string> others);

    std::map<std::string, std::string> files_;
    TAssembledProgram program_;
    std::unique_ptr<TSimulatorSession> session_;
    TSourceMap map_;
};

} // namespace quorvel::testing
