/*
 * Turns the program's arguments into one action and at most one file, then prints help, version or
 * usage-error text and chooses the exit code. Parsing is a single pass. Help returns at once, a
 * version request is remembered and wins at the end over any file or error, and only the first
 * error is kept. Toolkit options are recognised by name and skipped, together with the following
 * argument for those that take a value.
 */
#include "start_arguments.h"

#include "program_version.h"

#include <algorithm>
#include <array>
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

// The options the toolkit takes out of the command line when it starts, by
// the name after their dashes; it accepts them with one dash or two.
constexpr std::array<std::string_view, 16> kToolkitOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "style",    "stylesheet",         "session",       "display",     "name",
    "visual"};
constexpr std::array<std::string_view, 6> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb",  "sync",        "testability"};

std::string_view WithoutDashes(std::string_view option) {
    // One dash or two are both stripped, so "-style" and "--style" both give "style".
    option.remove_prefix(option.starts_with("--") ? 2 : 1);
    return option;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TStartArguments ParseStartArguments(std::span<const char* const> args) {
    using TAction = TStartArguments::TAction;
    TStartArguments result;
    bool version = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg(args[i]);
        if (arg.empty())
            continue; // an empty name names no file
        // Returning inside the loop lets help win over a version flag, an error or a file anywhere
        // before "--".
        if (!optionsEnded && (arg == "--help" || arg == "-h"))
            return {TAction::Help, {}, {}};
        // A lone "-" is no option and counts as a file name, and after "--" nothing is an option.
        const bool option = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (option && Contains(kToolkitOptionsWithValue, WithoutDashes(arg))) {
            // Skips the value as well, so "-style Fusion" uses up both arguments; as the last
            // argument it simply ends the loop.
            ++i;
        } else if (option && (Contains(kToolkitFlags, WithoutDashes(arg)) ||
                              WithoutDashes(arg).starts_with("qmljsdebugger="))) {
            continue;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (option) {
            // Only the first problem is kept, and scanning goes on, so a later help or version
            // request can still win.
            if (result.error.empty())
                result.error = "unbekannte Option „" + std::string(arg) + "“";
        } else if (result.file.empty()) {
            result.file = arg;
        } else if (result.error.empty()) {
            result.error = "nur eine Datei kann geöffnet werden";
        }
    }
    // Version beats a usage error: "--bad --version" gives Version, not UsageError.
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
    // Run prints nothing and returns 0, so the caller goes on to start the program.
    return 0;
}

} // namespace quorvel
