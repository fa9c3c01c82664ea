#include "application_windows.h"
#include "edito_unit.h"
#include "quorvel_application.h"
#include "start_arguments.h"

#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <span>

namespace {

std::span<const char* const> ArgumentsAfterName(int argc, char* argv[]) {
    return {argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)};
}

} // namespace

int main(int argc, char* argv[]) {
    using TAction = quorvel::TStartArguments::TAction;
    // Help and version need no display, so they are answered before the
    // toolkit starts; it takes its own options out of the list.
    const quorvel::TStartArguments early =
        quorvel::ParseStartArguments(ArgumentsAfterName(argc, argv));
    if (early.action == TAction::Help || early.action == TAction::Version)
        return quorvel::ReportStartArguments(early, std::cout, std::cerr);

    quorvel::TQuorvelApplication application(argc, argv);
    const quorvel::TStartArguments arguments =
        quorvel::ParseStartArguments(ArgumentsAfterName(argc, argv));
    if (arguments.action != TAction::Run)
        return quorvel::ReportStartArguments(arguments, std::cout, std::cerr);

    quorvel::TApplicationWindows windows;
    windows.MainWindow().show();
    if (!arguments.file.empty())
        windows.MainWindow().OpenFile(
            QFileInfo(QFile::decodeName(arguments.file.c_str())).absoluteFilePath());
    return quorvel::TQuorvelApplication::exec();
}
