/*
 * Owns the main window and the constant dialog, built in that order because the dialog takes the
 * main window's constant target, and publishes both through the global pointers for as long as
 * they live.
 */
#include "application_windows.h"

#include "edito_unit.h"

#include "dialogs/konstante.h"

namespace quorvel {

Tassembler_editor* assembler_editor = nullptr;
Tneu_konstante* neu_konstante = nullptr;

TApplicationWindows::TApplicationWindows()
    : mainWindow_(std::make_unique<Tassembler_editor>()),
      constantDialog_(std::make_unique<Tneu_konstante>(mainWindow_->ConstantTarget())) {
    assembler_editor = mainWindow_.get();
    neu_konstante = constantDialog_.get();
}

TApplicationWindows::~TApplicationWindows() {
    neu_konstante = nullptr;
    assembler_editor = nullptr;
}

} // namespace quorvel
