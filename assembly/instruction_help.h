#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// One form of an instruction (its operands) with its facts: what it does,
/// the status flags it changes, its size in words and its clock cycles on the
/// four core families AVRe, AVRxm, AVRxt and AVRrc ("n/a" where a family
/// lacks it), and a German note on where it exists and which registers it takes.
struct TInstructionForm {
    std::string mnemonic;
    std::string operands;
    std::string operation;
    std::string flags;
    std::string words;
    std::array<std::string, 4> cycles;
    std::string note;
};

/// The help shown for an instruction word: built from two tab-separated
/// tables, the forms with their facts and a German description per mnemonic.
/// Lines starting with "#" and empty lines are comments. Texts are UTF-8.
class TInstructionHelp {
public:
    /// Throws std::runtime_error naming the line of a malformed table row.
    TInstructionHelp(std::string_view forms, std::string_view descriptions);

    /// The tables built into the program.
    static const TInstructionHelp& BuiltIn();

    const std::vector<TInstructionForm>& Forms() const { return forms_; }
    /// The forms of `mnemonic`, in table order; its case does not matter.
    std::vector<const TInstructionForm*> FormsOf(std::string_view mnemonic) const;
    /// The German description, or an empty text.
    std::string Description(std::string_view mnemonic) const;

    /// One line per form, such as "LDI Rd, K — Lade Konstante: Rd ← K;
    /// Flags: keine; 1 Wort, 1 Takt; nur r16 bis r31"; empty for a word that
    /// is no instruction.
    std::string HelpText(std::string_view mnemonic) const;

private:
    std::vector<TInstructionForm> forms_;
    std::vector<std::pair<std::string, std::string>> descriptions_;
};

} // namespace quorvel
