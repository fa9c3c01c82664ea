#pragma once

#include "tests/support/temp_folder.h"

#include <filesystem>
#include <map>
#include <string>

namespace quorvel::testing {

/// The assembler, as the editor finds it: QUORVEL_AVRA, else "avra" on the PATH.
std::string AssemblerProgram();

/// A program written into a private folder and assembled there by the real
/// assembler, with the folder and the device include folder as include
/// folders: its ".hex", ".eep.hex" and ".obj" lie beside the source.
class TAssembledProgram {
public:
    /// `files` maps names below the folder to their text; `main` is the one
    /// assembled.
    TAssembledProgram(const std::map<std::string, std::string>& files, const std::string& main);

    const std::filesystem::path& Source() const { return source_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    /// True when the assembler ran and reported success.
    bool Assembled() const { return exitCode_ == 0; }
    /// What the assembler printed.
    const std::string& Output() const { return output_; }
    std::string Text() const { return text_; }

private:
    TTempFolder folder_;
    std::filesystem::path source_;
    std::string text_;
    std::string output_;
    int exitCode_ = -1;
};

} // namespace quorvel::testing
