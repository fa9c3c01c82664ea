#include "application_windows.h"
#include "edito_unit.h"
#include "quorvel_application.h"

int main(int argc, char* argv[]) {
    quorvel::TQuorvelApplication application(argc, argv);
    quorvel::TApplicationWindows windows;
    windows.MainWindow().show();
    return quorvel::TQuorvelApplication::exec();
}
