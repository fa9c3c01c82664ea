#include "instruction_help.h"

#include "instruction_data.h"

#include "editor/core/line_breaks.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

namespace {

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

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

constexpr std::array<const char*, 4> kFamilies = {"AVRe", "AVRxm", "AVRxt", "AVRrc"};

/// The cycles of the classic cores, or of the first family that has the
/// instruction, with the families that differ from it.
std::string TimingText(const TInstructionForm& form) {
    std::size_t main = 0;
    while (main + 1 < form.cycles.size() && form.cycles[main] == "n/a")
        ++main;
    std::string text = CyclesText(form.cycles[main]);
    std::string others;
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

} // namespace

TInstructionHelp::TInstructionHelp(std::string_view forms, std::string_view descriptions) {
    ForEachRow(forms, [&](const std::vector<std::string_view>& cells, int line) {
        if (cells.size() < 9 || cells.size() > 10 || cells[0].empty())
            BadRow("instruction forms", line);
        TInstructionForm form;
        form.mnemonic = Upper(cells[0]);
        form.operands = cells[1];
        form.operation = cells[2];
        form.flags = cells[3];
        form.words = cells[4];
        for (std::size_t family = 0; family < form.cycles.size(); ++family)
            form.cycles[family] = cells[5 + family];
        if (cells.size() == 10)
            form.note = cells[9];
        forms_.push_back(std::move(form));
    });
    ForEachRow(descriptions, [&](const std::vector<std::string_view>& cells, int line) {
        if (cells.size() != 2 || cells[0].empty())
            BadRow("instruction descriptions", line);
        descriptions_.emplace_back(Upper(cells[0]), cells[1]);
    });
}

const TInstructionHelp& TInstructionHelp::BuiltIn() {
    static const TInstructionHelp help(InstructionFactsTable(), InstructionDescriptionsTable());
    return help;
}

std::vector<const TInstructionForm*> TInstructionHelp::FormsOf(std::string_view mnemonic) const {
    const std::string key = Upper(mnemonic);
    std::vector<const TInstructionForm*> found;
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

std::string TInstructionHelp::HelpText(std::string_view mnemonic) const {
    const std::string description = Description(mnemonic);
    std::string text;
    for (const TInstructionForm* form : FormsOf(mnemonic)) {
        if (!text.empty())
            text += '\n';
        text += form->mnemonic;
        if (!form->operands.empty())
            text += ' ' + form->operands;
        text += " — " + description;
        if (form->operation != "-")
            text += ": " + form->operation;
        text += "; Flags: " + FlagsText(form->flags);
        text += "; " + WordsText(form->words) + ", " + TimingText(*form);
        if (!form->note.empty())
            text += "; " + form->note;
    }
    return text;
}

} // namespace quorvel
