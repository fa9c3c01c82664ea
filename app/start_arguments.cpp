#include "start_arguments.h"

#include "program_version.h"

#include <ostream>
#include <string_view>

namespace quorvel {

namespace {

constexpr std::string_view kUsage = "Aufruf: quorvel [--help] [--version] [DATEI]";

constexpr std::string_view kHelp =
    "Quorvel, ein Editor für Assembler-Quelltexte der AVR-Mikrocontroller.\n"
    "\n"
    "  DATEI        öffnet die Datei beim Start, wie „Öffnen“ es tut\n"
    "  --help, -h   zeigt diese Hilfe und endet\n"
    "  --version    zeigt die Version und endet\n"
    "  --           danach ist jedes Argument ein Dateiname\n";

} // namespace

TStartArguments ParseStartArguments(std::span<const char* const> args) {
    using TAction = TStartArguments::TAction;
    TStartArguments result;
    bool version = false;
    bool optionsEnded = false;
    for (const char* raw : args) {
        const std::string_view arg(raw);
        if (arg.empty())
            continue; // an empty name names no file
        if (!optionsEnded && (arg == "--help" || arg == "-h"))
            return {TAction::Help, {}, {}};
        if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (result.error.empty())
                result.error = "unbekannte Option „" + std::string(arg) + "“";
        } else if (result.file.empty()) {
            result.file = arg;
        } else if (result.error.empty()) {
            result.error = "nur eine Datei kann geöffnet werden";
        }
    }
    if (version)
        return {TAction::Version, {}, {}};
    if (!result.error.empty())
        result.action = TAction::UsageError;
    return result;
}

int ReportStartArguments(const TStartArguments& arguments, std::ostream& out, std::ostream& err) {
    using TAction = TStartArguments::TAction;
    switch (arguments.action) {
    case TAction::Help:
        out << kUsage << "\n\n" << kHelp;
        return 0;
    case TAction::Version:
        out << "Quorvel " << ProgramVersion() << '\n';
        return 0;
    case TAction::UsageError:
        err << "quorvel: " << arguments.error << '\n' << kUsage << '\n';
        return 2;
    case TAction::Run:
        break;
    }
    return 0;
}

} // namespace quorvel
