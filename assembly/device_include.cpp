/*
 * Reads a device definition include file into TDeviceFacts: the device name, memory limits, I/O
 * registers with their data-space addresses, and the bits of each register. TIncludeReader walks
 * the lines once, and heading comments switch it between register, bit and other sections. Inside
 * the bit section, a comment naming a known register sets the group that later bit .equ lines
 * join. At the end, registers are sorted by data address. ReadDeviceFacts finds the file for an
 * assembler device name, ignoring letter case, and parses it.
 */
#include "device_include.h"

#include "assembly/device_names.h"
#include "assembly/device_of_source.h"
#include "assembly/directive_text.h"
#include "assembly/include_search.h"
#include "assembly/letter_case.h"
#include "assembly/number_text.h"
#include "assembly/text_file.h"
#include "editor/core/line_breaks.h"

#include <algorithm>

namespace quorvel {

namespace {

// Which part of the file the reader is in; only the Registers and Bits sections turn .equ lines
// into registers or bits.
enum class TSection : std::uint8_t { Other, Registers, Bits };

/// The I/O registers that IN and OUT reach end here; the data space holds
/// them 0x20 higher, behind the 32 working registers.
constexpr int kLastIoAddress = 0x3F;
constexpr int kIoOffset = 0x20;

// Name and comment are views into the input text and stay valid only as long as that text does.
struct TEqu {
    std::string_view name;
    std::uint32_t value = 0;
    std::string_view comment;
};

/// ".equ NAME = value ; comment"; nothing for a value that is not a plain number.
std::optional<TEqu> EquOf(std::string_view line) {
    const std::optional<std::string_view> operand = DirectiveOperand(line, ".equ");
    if (!operand)
        return std::nullopt;
    // Everything after the first semicolon is the comment; for a register it may say that the
    // register is memory mapped.
    const std::size_t semicolon = operand->find(';');
    const std::string_view comment =
        semicolon == std::string_view::npos ? std::string_view() : operand->substr(semicolon + 1);
    const std::string_view definition = operand->substr(0, semicolon);
    const std::size_t equals = definition.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = TrimmedText(definition.substr(0, equals));
    const std::optional<std::uint64_t> value =
        NumberOfText(TrimmedText(definition.substr(equals + 1)));
    // A name with blanks or tabs, an unreadable value, or a value above 32 bits gives nothing.
    if (name.empty() || !value || *value > 0xFFFFFFFF ||
        name.find_first_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return TEqu{name, static_cast<std::uint32_t>(*value), comment};
}

bool Contains(std::string_view text, std::string_view word) {
    return AsciiLowered(text).find(AsciiLowered(word)) != std::string::npos;
}

/// The section a heading comment ("; ***** BIT DEFINITIONS ****") opens, or
/// nothing for a comment that opens none (a bit group such as "; ***** PORTB").
std::optional<TSection> SectionOf(std::string_view comment) {
    // Only comments holding five asterisks in a row can open a section.
    if (comment.find("*****") == std::string_view::npos)
        return std::nullopt;
    if (Contains(comment, "I/O REGISTER DEFINITIONS"))
        return TSection::Registers;
    if (Contains(comment, "BIT DEFINITIONS"))
        return TSection::Bits;
    // Other headings end a register or bit section without opening one, so their .equ lines become
    // neither registers nor bits.
    if (Contains(comment, "DEFINITIONS") || Contains(comment, "DECLARATIONS") ||
        Contains(comment, "VECTORS") || Contains(comment, "END OF FILE"))
        return TSection::Other;
    return std::nullopt;
}

/// The register a bit group's comment names: "; TIMSK0 - Timer/Counter0 ...".
std::string_view RegisterOfComment(std::string_view comment) {
    comment = TrimmedText(comment);
    // "TIMSK0 - Timer/Counter0" yields "TIMSK0"; a comment without " - " names no register and
    // yields empty.
    const std::size_t dash = comment.find(" - ");
    return dash == std::string_view::npos ? std::string_view()
                                          : TrimmedText(comment.substr(0, dash));
}

class TIncludeReader {
public:
    TDeviceFacts Read(std::string_view text) {
        SplitLines(text, [this](std::string_view line) { Line(line); });
        // A stable sort keeps file order among registers that share an address.
        std::stable_sort(facts_.registers.begin(), facts_.registers.end(),
                         [](const TIoRegister& a, const TIoRegister& b) {
                             return a.dataAddress < b.dataAddress;
                         });
        return std::move(facts_);
    }

private:
    void Line(std::string_view line) {
        const std::string_view trimmed = TrimmedText(line);
        if (trimmed.starts_with(';')) {
            Comment(trimmed.substr(1));
            return;
        }
        if (const std::optional<std::string_view> name = DirectiveOperand(line, ".device")) {
            // Only the first .device line counts, and the name ends at a blank, tab, CR or
            // semicolon.
            if (facts_.device.empty())
                facts_.device = std::string(name->substr(0, name->find_first_of(" \t\r;")));
            return;
        }
        // Older files define the working register pairs right after the bits.
        if (DirectiveOperand(line, ".def")) {
            section_ = TSection::Other;
            return;
        }
        if (const std::optional<TEqu> equ = EquOf(line))
            Equ(*equ);
    }

    void Comment(std::string_view comment) {
        if (const std::optional<TSection> section = SectionOf(comment)) {
            section_ = *section;
            // A new section forgets the bit group, so bits read before the next register comment
            // get an empty register name.
            group_.clear();
            return;
        }
        if (section_ != TSection::Bits)
            return;
        const std::string_view name = RegisterOfComment(comment);
        // A name not read earlier as a register leaves the previous group in place.
        if (!name.empty() && facts_.RegisterNamed(name) != nullptr)
            group_ = std::string(name);
    }

    void Equ(const TEqu& equ) {
        // Memory limits are read in any section and never become registers or bits.
        if (MemoryFact(equ))
            return;
        if (section_ == TSection::Registers) {
            const bool mapped =
                Contains(equ.comment, "MEMORY MAPPED") || equ.value > kLastIoAddress;
            // I/O address 0x25 becomes data address 0x45. A value above 0x3F, or one whose comment
            // says MEMORY MAPPED, is already a data address and gets a false flag.
            const int address = static_cast<int>(equ.value) + (mapped ? 0 : kIoOffset);
            // Values above 0xFFFF are not kept as registers.
            if (equ.value <= 0xFFFF)
                facts_.registers.push_back({std::string(equ.name), address, !mapped});
        } else if (section_ == TSection::Bits && equ.value <= 7) {
            facts_.bits.push_back({std::string(equ.name), static_cast<int>(equ.value), group_});
        }
    }

    bool MemoryFact(const TEqu& equ) {
        for (const auto& [name, field] : {std::pair{"FLASHEND", &TDeviceFacts::flashEnd},
                                          {"IOEND", &TDeviceFacts::ioEnd},
                                          {"SRAM_START", &TDeviceFacts::sramStart},
                                          {"SRAM_SIZE", &TDeviceFacts::sramSize},
                                          {"RAMEND", &TDeviceFacts::ramEnd},
                                          {"EEPROMEND", &TDeviceFacts::eepromEnd},
                                          {"E2END", &TDeviceFacts::eepromEnd}}) {
            if (EqualIgnoringCase(equ.name, name)) {
                // A field already set keeps its value, so of EEPROMEND and E2END the first one
                // read counts.
                if (!(facts_.*field))
                    facts_.*field = equ.value;
                return true;
            }
        }
        // XRAMEND and PAGESIZE are taken up here too, so they never become registers or bits.
        return EqualIgnoringCase(equ.name, "XRAMEND") || EqualIgnoringCase(equ.name, "PAGESIZE");
    }

    TDeviceFacts facts_;
    TSection section_ = TSection::Other;
    std::string group_;
};

} // namespace

const TIoRegister* TDeviceFacts::RegisterAt(int dataAddress) const {
    // A linear search that returns the first register at that data address, or null.
    const auto found =
        std::find_if(registers.begin(), registers.end(),
                     [dataAddress](const TIoRegister& r) { return r.dataAddress == dataAddress; });
    return found == registers.end() ? nullptr : &*found;
}

const TIoRegister* TDeviceFacts::RegisterNamed(std::string_view name) const {
    // Compares names without regard to case and returns the first match, or null.
    const auto found = std::find_if(registers.begin(), registers.end(), [name](const auto& r) {
        return EqualIgnoringCase(r.name, name);
    });
    return found == registers.end() ? nullptr : &*found;
}

std::vector<TRegisterBit> TDeviceFacts::BitsOf(std::string_view registerName) const {
    std::vector<TRegisterBit> found;
    std::copy_if(bits.begin(), bits.end(), std::back_inserter(found), [&](const TRegisterBit& b) {
        // Bits without a register group have an empty register name and never match.
        return !b.registerName.empty() && EqualIgnoringCase(b.registerName, registerName);
    });
    // Bits are ordered by bit number, with file order kept for equal numbers.
    std::stable_sort(found.begin(), found.end(),
                     [](const TRegisterBit& a, const TRegisterBit& b) { return a.bit < b.bit; });
    return found;
}

TDeviceFacts ParseDeviceInclude(std::string_view text) {
    return TIncludeReader().Read(text);
}

std::optional<TDeviceFacts> ReadDeviceFacts(std::string_view assemblerName,
                                            const std::filesystem::path& folder) {
    const std::filesystem::path where =
        folder.empty() ? std::filesystem::path(kDeviceIncludeFolder) : folder;
    const std::filesystem::path file = FindIgnoringCase(where, DeviceIncludeName(assemblerName));
    // With no matching file, or a file that cannot be read, the result is nothing rather than
    // empty facts.
    if (file.empty())
        return std::nullopt;
    const std::optional<std::string> text = ReadProgramFile(file);
    if (!text)
        return std::nullopt;
    return ParseDeviceInclude(*text);
}

} // namespace quorvel
