/*
 * Writes the given source texts into a temporary folder and assembles the main one there in a
 * forked child. The child runs in that folder with standard output and errors both sent to a log
 * file, which the constructor reads into the output and then removes.
 */
#include "tests/support/avra_program.h"

#include "editor/core/file_bytes.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvel::testing {

namespace fs = std::filesystem;

// An unset or empty QUORVEL_AVRA both give "avra", which execvp then looks up on the PATH.
std::string AssemblerProgram() {
    const char* configured = std::getenv("QUORVEL_AVRA");
    return configured != nullptr && *configured != '\0' ? configured : "avra";
}

TAssembledProgram::TAssembledProgram(const std::map<std::string, std::string>& files,
                                     const std::string& main) {
    for (const auto& [name, text] : files)
        folder_.Write(name, text);
    source_ = folder_.Path() / main;
    text_ = files.at(main);
    const fs::path log = folder_.Path() / "assembler-output.txt";
    const std::string program = AssemblerProgram();
    const std::string folder = folder_.Path().string();
    std::vector<std::string> arguments{program, "-I", folder, "-I", "/usr/share/avra", main};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0 || !std::freopen(log.c_str(), "w", stdout) ||
            ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
            ::_exit(126);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork or wait, or a child ended by a signal, leaves exitCode_ at -1, so Assembled()
    // reports false.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        exitCode_ = WEXITSTATUS(status);
    output_ = ReadFileBytes(log);
    fs::remove(log);
}

} // namespace quorvel::testing
