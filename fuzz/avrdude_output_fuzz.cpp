// Any bytes as avrdude's output or as the extra options a user types: the
// reading never fails and always ends in a summary of one line; options are
// split or refused, and avrdude's own arguments stay where they belong.

#include "programming/avrdude_arguments.h"
#include "programming/avrdude_output.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "avrdude_output_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool StartsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int exitCode : {0, 1}) {
        const quorvel::TProgrammingResult result = quorvel::ReadAvrdudeOutput(bytes, exitCode);
        if (!StartsWith(result.summary, "Programmiert: ") &&
            !StartsWith(result.summary, "Nicht programmiert: ") &&
            result.summary != "avrdude ist ohne Fehler fertig.")
            Fault("summary", result.summary);
        if (result.summary.find_first_of("\r\n") != std::string::npos)
            Fault("summary over two lines", result.summary);
        if ((exitCode != 0) != StartsWith(result.summary, "Nicht programmiert: "))
            Fault("summary against the exit code", result.summary);
    }

    quorvel::TProgrammerChoice choice;
    choice.port = "/dev/ttyUSB0";
    choice.extraOptions = std::string(bytes);
    const quorvel::TAvrdudeArguments built =
        quorvel::AvrdudeArguments("m328p", choice, "/tmp/prog.hex");
    if (built.error.empty() == built.arguments.empty())
        Fault("arguments and error", built.error);
    if (!built.arguments.empty() &&
        (built.arguments.size() < 8 || built.arguments[0] != "-c" || built.arguments[2] != "-p" ||
         built.arguments[4] != "-P" || built.arguments[built.arguments.size() - 2] != "-U" ||
         built.arguments.back() != "flash:w:/tmp/prog.hex:i"))
        Fault("arguments out of place", choice.extraOptions);
    return 0;
}
