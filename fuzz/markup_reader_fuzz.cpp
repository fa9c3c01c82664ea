// Any bytes as rule markup: the reader either loads them or raises its own
// error, never anything else. What it loads must write back as markup that
// loads again and writes the same text: one store and restore cycle makes a
// rule set stable.

#include "highlighter/rule_highlighter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "markup_reader_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvel::TRuleHighlighter first;
    try {
        first.SetSyntax(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const quorvel::ERuleMarkupError& error) {
        // A tag name runs on over line feeds, and an unknown one is quoted as
        // written, so only a CR marks a message that is not one line.
        const std::string message = error.what();
        if (message.empty() || message.find('\r') != std::string::npos)
            Fault("a reader message is empty or has a CR", message);
        return 0;
    }

    const std::string written = first.Syntax();
    quorvel::TRuleHighlighter second;
    try {
        second.SetSyntax(written);
    } catch (const quorvel::ERuleMarkupError& error) {
        Fault("the writer's markup does not load", error.what());
    }
    if (second.Syntax() != written)
        Fault("a second store and restore changed the markup", written);
    return 0;
}
