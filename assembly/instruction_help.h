#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

/// One form of an instruction (its operands) with its facts: what it does,
/// the status flags it changes, its size in words and its clock cycles on the
/// four core families AVRe, AVRxm, AVRxt and AVRrc ("n/a" where a family
/// lacks it), and, in German, where it is available, its constraints and
/// notes, the ranges of its operands and, where the facts word it rather than
/// write a formula, what it does.
struct TInstructionForm {
    std::string mnemonic;
    std::string operands;
    std::string operation;
    std::string flags;
    std::string words;
    std::array<std::string, 4> cycles;
    std::string availability;
    std::string notes;
    std::string operandRanges;
    std::string operationInWords;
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

    /// The help for `mnemonic` written with `operands` (as in the source, such
    /// as "r16, X+"): the form they fit, or the first, with all its facts over
    /// a few lines, and the other forms by name. Empty for a word that is no
    /// instruction.
    std::string HelpText(std::string_view mnemonic, std::string_view operands = {}) const;

    /// The help for the name that covers `column` of the source line `line`,
    /// when it is an instruction in the instruction position; empty otherwise.
    std::string HelpAt(std::string_view line, std::int32_t column) const;

private:
    std::vector<TInstructionForm> forms_;
    std::vector<std::pair<std::string, std::string>> descriptions_;
};

} // namespace quorvel
