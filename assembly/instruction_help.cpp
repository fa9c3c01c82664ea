/*
 * Turns two built-in tab-separated tables into help texts for instruction words. The constructor
 * parses every non-comment row into a TInstructionForm or a description pair, and throws on a row
 * with the wrong cell count. HelpText looks up all forms of a mnemonic, picks the one whose
 * operand pattern the written operands fit, and formats its facts into German lines, listing the
 * other forms by name. HelpAt feeds it the word and operands that StatementWordAt finds under a
 * column of a source line. Mnemonics are compared after ASCII upper-casing, so tables and queries
 * ignore case.
 */
#include "instruction_help.h"

#include "instruction_data.h"
#include "instruction_line.h"

#include "editor/core/line_breaks.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace quorvel {

namespace {

// Only ASCII a to z change; bytes of UTF-8 sequences stay as they are.
std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

// Always returns at least one part, empty ones included: "a\t\tb" gives "a", "", "b", and a
// trailing tab gives an empty last cell. On the final part end is npos, and substr clamps the
// length to the rest of the text.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

/// Calls `row` with the cells and the line number of every table row.
template <class Row> void ForEachRow(std::string_view table, Row row) {
    // Counts every line, comments and blank ones included, so the number in an error matches the
    // line in the table file.
    int number = 0;
    SplitLines(table, [&](std::string_view line) {
        ++number;
        if (!line.empty() && line.front() != '#')
            row(SplitAt(line, '\t'), number);
    });
}

[[noreturn]] void BadRow(std::string_view table, int line) {
    throw std::runtime_error(std::string(table) + " table: malformed row at line " +
                             std::to_string(line));
}

std::string FlagsText(const std::string& flags) {
    if (flags == "-")
        return "keine";
    if (flags == "SREGbit")
        return "das gewählte Statusbit";
    return flags;
}

std::string WordsText(const std::string& words) {
    return words + (words == "1" ? " Wort" : " Wörter");
}

std::string CyclesText(const std::string& cycles) {
    if (cycles == "-")
        return "Takte nicht festgelegt";
    return cycles + (cycles == "1" ? " Takt" : " Takte");
}

// Indexed like TInstructionForm::cycles, so the name of family i is kFamilies[i].
constexpr std::array<const char*, 4> kFamilies = {"AVRe", "AVRxm", "AVRxt", "AVRrc"};

/// The cycles of the classic cores, or of the first family that has the
/// instruction, with the families that differ from it.
std::string TimingText(const TInstructionForm& form) {
    // The main family is the first one whose cycles are not "n/a"; if all are "n/a", the loop
    // stops at the last one. Example: {"n/a", "n/a", "n/a", "1"} gives main 3 and the text "1 Takt
    // (AVRrc)".
    std::size_t main = 0;
    while (main + 1 < form.cycles.size() && form.cycles[main] == "n/a")
        ++main;
    std::string text = CyclesText(form.cycles[main]);
    std::string others;
    // Lists only families that have the instruction and differ from the main one: {"2", "2", "1",
    // "n/a"} gives "2 Takte (AVRxt: 1)".
    for (std::size_t family = 0; family < form.cycles.size(); ++family) {
        const std::string& cycles = form.cycles[family];
        if (family == main || cycles == "n/a" || cycles == form.cycles[main])
            continue;
        others += (others.empty() ? "" : ", ") + std::string(kFamilies[family]) + ": " + cycles;
    }
    if (main != 0)
        text += " (" + std::string(kFamilies[main]) + ")";
    if (!others.empty())
        text += " (" + others + ")";
    return text;
}

/// Whether a written operand is one of the pointer registers' forms ("X",
/// "-Y", "Z+", "Y+5"), given without blanks and in capitals.
bool IsPointerOperand(std::string_view written) {
    if (!written.empty() && written.front() == '-')
        written.remove_prefix(1);
    if (written.empty() ||
        (written.front() != 'X' && written.front() != 'Y' && written.front() != 'Z'))
        return false;
    return written.size() == 1 || written[1] == '+';
}

/// Whether the written operand fits the operand of a form: a pointer form
/// only the same pointer form ("Y+q" any displacement), any other operand
/// (a register, a constant, an address) anything but a pointer form.
bool Fits(std::string_view formOperand, std::string_view written) {
    // Blanks are dropped and letters upper-cased, so "y + 5" is compared as "Y+5".
    std::string plain;
    for (const char ch : written)
        if (ch != ' ' && ch != '\t')
            plain += ch;
    plain = Upper(plain);
    // Must come before the IsPointerOperand test, which would accept "Y+q" itself and then demand
    // that literal text. Here "Y+5" fits "Y+q" because it is longer than two characters and begins
    // with "Y+"; a bare "Y+" does not fit.
    if (formOperand.ends_with("+q"))
        return plain.size() > 2 && plain.starts_with(formOperand.substr(0, 2));
    if (IsPointerOperand(formOperand))
        return plain == formOperand;
    // A register, constant or address column accepts any written text that is not a pointer form,
    // so "r16" and "0x20" both fit.
    return !IsPointerOperand(plain);
}

bool FormFits(const TInstructionForm& form, const std::vector<std::string_view>& written) {
    // A differing operand count rules a form out before any operand is compared.
    const std::vector<std::string_view> wanted = SplitOperands(form.operands);
    if (wanted.size() != written.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (!Fits(wanted[i], written[i]))
            return false;
    return true;
}

std::string FormName(const TInstructionForm& form) {
    return form.operands.empty() ? form.mnemonic : form.mnemonic + ' ' + form.operands;
}

} // namespace

TInstructionHelp::TInstructionHelp(std::string_view forms, std::string_view descriptions) {
    // Columns 0 to 8 and 12 to 15 are read; columns 9 to 11 count only toward the required 16.
    ForEachRow(forms, [&](const std::vector<std::string_view>& cells, int line) {
        // The reference's twelve columns, then the four German ones.
        if (cells.size() != 16 || cells[0].empty())
            BadRow("instruction forms", line);
        TInstructionForm form;
        // Stored upper-cased so that FormsOf can compare it with an upper-cased key.
        form.mnemonic = Upper(cells[0]);
        form.operands = cells[1];
        form.operation = cells[2];
        form.flags = cells[3];
        form.words = cells[4];
        for (std::size_t family = 0; family < form.cycles.size(); ++family)
            form.cycles[family] = cells[5 + family];
        form.availability = cells[12];
        form.notes = cells[13];
        form.operandRanges = cells[14];
        form.operationInWords = cells[15];
        forms_.push_back(std::move(form));
    });
    ForEachRow(descriptions, [&](const std::vector<std::string_view>& cells, int line) {
        if (cells.size() != 2 || cells[0].empty())
            BadRow("instruction descriptions", line);
        // If a mnemonic appears twice, Description returns the text of the first row.
        descriptions_.emplace_back(Upper(cells[0]), cells[1]);
    });
}

const TInstructionHelp& TInstructionHelp::BuiltIn() {
    // Built on the first call and kept for the program's run; a malformed built-in table makes
    // that first call throw.
    static const TInstructionHelp help(InstructionFactsTable(), InstructionDescriptionsTable());
    return help;
}

std::vector<const TInstructionForm*> TInstructionHelp::FormsOf(std::string_view mnemonic) const {
    const std::string key = Upper(mnemonic);
    std::vector<const TInstructionForm*> found;
    // A linear scan over all forms; the pointers point into forms_ and stay valid as long as this
    // object.
    for (const TInstructionForm& form : forms_)
        if (form.mnemonic == key)
            found.push_back(&form);
    return found;
}

std::string TInstructionHelp::Description(std::string_view mnemonic) const {
    const std::string key = Upper(mnemonic);
    const auto entry = std::find_if(descriptions_.begin(), descriptions_.end(),
                                    [&](const auto& pair) { return pair.first == key; });
    return entry == descriptions_.end() ? std::string() : entry->second;
}

std::string TInstructionHelp::HelpText(std::string_view mnemonic, std::string_view operands) const {
    const std::vector<const TInstructionForm*> forms = FormsOf(mnemonic);
    if (forms.empty())
        return {};
    const std::vector<std::string_view> written = SplitOperands(operands);
    const auto fitting =
        std::find_if(forms.begin(), forms.end(),
                     [&](const TInstructionForm* form) { return FormFits(*form, written); });
    // Falls back to the first form in table order when the operands fit none, for instance while
    // they are still incomplete.
    const TInstructionForm& form = fitting == forms.end() ? *forms.front() : **fitting;

    // When Description finds nothing, the heading still ends in " — " after the form name.
    std::string text = FormName(form) + " — " + Description(mnemonic);
    // A worded operation takes precedence over the formula, and a formula of "-" is left out
    // entirely.
    if (!form.operationInWords.empty())
        text += ": " + form.operationInWords;
    else if (form.operation != "-")
        text += ": " + form.operation;
    text += "\nFlags: " + FlagsText(form.flags) + "; " + WordsText(form.words) + ", " +
            TimingText(form);
    if (!form.operandRanges.empty())
        text += "\nOperanden: " + form.operandRanges;
    if (!form.notes.empty())
        text += "\nHinweis: " + form.notes;
    if (!form.availability.empty())
        text += "\nVerfügbar: " + form.availability;
    std::string others;
    // Compares pointers, so the chosen form is left out even when another row has the same name.
    for (const TInstructionForm* other : forms)
        if (other != &form)
            others += (others.empty() ? "" : " · ") + FormName(*other);
    if (!others.empty())
        text += "\nWeitere Formen: " + others;
    return text;
}

std::string TInstructionHelp::HelpAt(std::string_view line, std::int32_t column) const {
    // Empty unless the column lies on the word in the instruction position, so labels, operands
    // and comments get no help.
    const std::optional<TStatementWord> statement = StatementWordAt(line, column);
    if (!statement)
        return {};
    return HelpText(statement->word, statement->operands);
}

} // namespace quorvel
