// Any bytes as the assembler's output or as a source's include lines: the
// readers never fail, every message they find names a file and a line from 1
// on, and every include name is a name without its closing quote.

#include "assembly/assembler_output.h"
#include "assembly/include_search.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "assembler_output_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quorvel::TAssemblerReport report = quorvel::ParseAssemblerOutput(bytes);
    for (const quorvel::TAssemblerMessage& message : report.messages) {
        if (message.file.empty() || message.line < 1)
            Fault("message without a place",
                  message.file.string() + "(" + std::to_string(message.line) + ")");
        if (message.text.find('\n') != std::string::npos)
            Fault("message over two lines", message.text);
    }
    if (quorvel::SummaryLine(report, true).empty() || quorvel::SummaryLine(report, false).empty())
        Fault("empty closing line", {});
    for (const std::string& name : quorvel::IncludedNames(bytes)) {
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos)
            Fault("include name", name);
    }
    return 0;
}
