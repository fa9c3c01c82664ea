/*
 * Starts a program with posix_spawn, with its standard output and errors joined into one pipe and
 * its input read from /dev/null, then drains that pipe until the pipe is closed or the time limit
 * passes. The pipe and the spawn actions are held by small guards, so every way out of RunChild,
 * including a throw, releases them. The parent's copy of the write end must be closed right after
 * spawning, or the read loop would never see end of file.
 */
#include "child_process.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvel::test {

namespace {

/// Both ends of a pipe, closed with the object.
struct TPipe {
    // Both ends are opened close-on-exec; the adddup2 actions give the child fresh copies on
    // descriptors 1 and 2, which do not carry that flag.
    int ends[2] = {-1, -1};
    TPipe() {
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() {
        CloseWrite();
        if (ends[0] >= 0)
            ::close(ends[0]);
    }
    void CloseWrite() {
        if (ends[1] >= 0)
            ::close(ends[1]);
        ends[1] = -1;
    }
};

struct TSpawnActions {
    posix_spawn_file_actions_t actions{};
    TSpawnActions() { posix_spawn_file_actions_init(&actions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

} // namespace

TChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder, std::chrono::seconds limit) {
    TPipe output;
    TSpawnActions spawn;
    posix_spawn_file_actions_adddup2(&spawn.actions, output.ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&spawn.actions, output.ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&spawn.actions, folder.c_str());
    std::vector<std::string> texts = {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error =
            ::posix_spawn(&child, program.c_str(), &spawn.actions, nullptr, argv.data(), environ);
        error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    output.CloseWrite();

    TChildRun run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd wait{output.ends[0], POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        char buffer[4096];
        const ssize_t got = ::read(output.ends[0], buffer, sizeof buffer);
        // A read of zero means every copy of the write end is closed, so no more output can come.
        if (got == 0)
            break;
        if (got > 0)
            run.output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A killed child keeps exitCode at -1 even if it had exited just before the signal.
    if (!killed && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace quorvel::test
