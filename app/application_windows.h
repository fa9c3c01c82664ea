#pragma once

#include <memory>

namespace quorvel {

class Tassembler_editor;
class Tneu_konstante;

/// The application's references to its two windows, set while they live.
extern Tassembler_editor* assembler_editor;
extern Tneu_konstante* neu_konstante;

/// Builds the application's windows in start-up order: the main window
/// (with its highlighter rules), then the constant dialog, hidden. Both live
/// as long as this object.
class TApplicationWindows {
public:
    TApplicationWindows();
    TApplicationWindows(const TApplicationWindows&) = delete;
    TApplicationWindows& operator=(const TApplicationWindows&) = delete;
    ~TApplicationWindows();

    Tassembler_editor& MainWindow() { return *mainWindow_; }
    Tneu_konstante& ConstantDialog() { return *constantDialog_; }

private:
    std::unique_ptr<Tassembler_editor> mainWindow_;
    std::unique_ptr<Tneu_konstante> constantDialog_;
};

} // namespace quorvel
