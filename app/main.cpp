/*
 * Starts the program: reads the command line before the application exists, answers every action
 * other than Run on the console, and otherwise shows the main window, opens a named file and runs
 * the event loop.
 */
#include "application_windows.h"
#include "edito_unit.h"
#include "quorvel_application.h"
#include "start_arguments.h"
#include "system_translations.h"

#include <iostream>
#include <span>

namespace {

std::span<const char* const> ArgumentsAfterName(int argc, char* argv[]) {
    // Skips the program name; an argc of 0 gives an empty span rather than a negative count.
    return {argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)};
}

} // namespace

int main(int argc, char* argv[]) {
    using TAction = quorvel::TStartArguments::TAction;
    // Read before the window system starts: help, version and wrong use
    // must answer where there is no display.
    const quorvel::TStartArguments arguments =
        quorvel::ParseStartArguments(ArgumentsAfterName(argc, argv));
    if (arguments.action != TAction::Run)
        return quorvel::ReportStartArguments(arguments, std::cout, std::cerr);

    quorvel::TQuorvelApplication application(argc, argv);
    quorvel::InstallSystemTexts(application);
    quorvel::TApplicationWindows windows;
    windows.MainWindow().show();
    if (!arguments.file.empty())
        windows.MainWindow().OpenFile(arguments.file);
    return quorvel::TQuorvelApplication::exec();
}
