/*
 * Builds large AVR test sources from the corpus folder and reports the process's memory use.
 * CorpusPass joins every corpus file into one text; BigAvrFile repeats that text up to a size, and
 * AvrFileOfLines repeats its lines up to a count. Both write into the temporary folder and reuse a
 * file already there.
 */
#include "big_avr_file.h"

#include "editor/core/file_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace quorvel::bench {

namespace {

namespace fs = std::filesystem;

/// One pass over the corpus: every file in byte order of its name, each
/// ending with a line break (one is added where it is missing).
std::string CorpusPass() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(QUORVEL_CORPUS_DIR))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Name order, not directory order, so every run builds the same pass.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    std::string pass;
    for (const fs::path& file : files) {
        pass += ReadFileBytes(file);
        // A file without a final break gets one, so its last line does not join the next file's
        // first; a final '\r' counts as a break.
        if (!pass.empty() && pass.back() != '\n' && pass.back() != '\r')
            pass += '\n';
    }
    if (pass.empty())
        throw std::runtime_error("no corpus in " QUORVEL_CORPUS_DIR);
    return pass;
}

} // namespace

std::string BigAvrFile(int megabytes) {
    const fs::path path =
        fs::temp_directory_path() / ("quorvel-avr-" + std::to_string(megabytes) + "mb.asm");
    if (fs::exists(path))
        return path.string();
    const std::string pass = CorpusPass();
    const auto target = static_cast<std::uintmax_t>(megabytes) * 1000000U;
    // Written under a name carrying the process id and renamed when complete, so the exists check
    // never finds a half-written file.
    const fs::path partial = path.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary);
        // Whole passes until the target is reached: with a 3 MB pass and a 20 MB target, seven
        // passes give 21 MB.
        for (std::uintmax_t size = 0; size < target; size += pass.size())
            out.write(pass.data(), static_cast<std::streamsize>(pass.size()));
    }
    fs::rename(partial, path);
    return path.string();
}

std::string BigAvrText(int megabytes) {
    return ReadFileBytes(BigAvrFile(megabytes));
}

std::string AvrFileOfLines(int lines) {
    const fs::path path =
        fs::temp_directory_path() / ("quorvel-avr-" + std::to_string(lines) + "-lines.asm");
    if (fs::exists(path))
        return path.string();
    std::istringstream pass(CorpusPass());
    std::vector<std::string> corpusLines;
    for (std::string line; std::getline(pass, line);) {
        // The '\r' left by a CRLF line is dropped; every line is written back with CRLF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        corpusLines.push_back(line);
    }
    const fs::path partial = path.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary);
        for (int i = 0; i < lines; ++i)
            out << corpusLines[static_cast<std::size_t>(i) % corpusLines.size()] << "\r\n";
    }
    fs::rename(partial, path);
    return path.string();
}

double PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes.
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    // The second field of statm is the resident size in pages.
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

} // namespace quorvel::bench
