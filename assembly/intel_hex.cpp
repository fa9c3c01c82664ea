/*
 * Reads Intel HEX text into runs of consecutive bytes, or into a German error naming the line.
 * THexReader walks the lines in order. It decodes each record, checks its length and checksum, and
 * tracks the base address set by address records. Data records are appended to the last run when
 * they continue it. After the first error or the end-of-file record, later lines are counted but
 * ignored, and a missing end-of-file record is itself an error.
 */
#include "intel_hex.h"

#include "editor/core/line_breaks.h"

#include <algorithm>

namespace quorvel {

namespace {

enum TRecordType : std::uint8_t {
    kData = 0,
    kEndOfFile = 1,
    kSegmentAddress = 2,
    kSegmentStart = 3,
    kLinearAddress = 4,
    kLinearStart = 5,
};

// A record holds at most 255 data bytes; no AVR has more than 8 MB of flash.
constexpr std::uint64_t kMaxAddress = 1u << 24;

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

class THexReader {
public:
    THexRead Read(std::string_view text) {
        SplitLines(text, [this](std::string_view line) {
            ++lineNumber_;
            // Later lines still advance lineNumber_, but only the first failure is kept and
            // nothing after the end record is read.
            if (error_.empty() && !ended_)
                Line(line);
        });
        if (error_.empty() && !ended_)
            error_ = "Das Ende-Kennzeichen fehlt; die Datei ist unvollständig.";
        if (!error_.empty())
            return {std::nullopt, error_};
        return {std::move(image_), {}};
    }

private:
    void Fail(const std::string& what) {
        error_ = "Zeile " + std::to_string(lineNumber_) + ": " + what;
    }

    void Line(std::string_view line) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty())
            return;
        if (line.front() != ':')
            return Fail("Der Satz beginnt nicht mit einem Doppelpunkt.");
        line.remove_prefix(1);
        // Ten hex digits are the shortest record: count, two address bytes, type and checksum,
        // with no data.
        if (line.size() % 2 != 0 || line.size() < 10)
            return Fail("Der Satz ist zu kurz oder hat eine ungerade Länge.");
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < line.size(); i += 2) {
            const int high = HexDigit(line[i]);
            const int low = HexDigit(line[i + 1]);
            if (high < 0 || low < 0)
                return Fail("Der Satz enthält Zeichen, die keine Hexadezimalziffern sind.");
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        // The record must be five fixed bytes plus count data bytes; ":00000001FF" passes with
        // count 0 and five bytes.
        const std::size_t count = bytes[0];
        if (bytes.size() != count + 5)
            return Fail("Die Anzahl der Datenbytes stimmt nicht mit der Länge überein.");
        // All bytes, the checksum included, must sum to 0 modulo 256; for ":00000001FF" that is
        // 0x01 + 0xFF = 0x100.
        std::uint8_t sum = 0;
        for (const std::uint8_t byte : bytes)
            sum = static_cast<std::uint8_t>(sum + byte);
        if (sum != 0)
            return Fail("Die Prüfsumme stimmt nicht.");
        Record(bytes[3], static_cast<std::uint32_t>(bytes[1] << 8 | bytes[2]),
               std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end() - 1));
    }

    void Record(std::uint8_t type, std::uint32_t offset, std::vector<std::uint8_t> data) {
        switch (type) {
        case kData:
            return Data(base_ + offset, std::move(data));
        case kEndOfFile:
            ended_ = true;
            return;
        case kSegmentAddress:
        case kLinearAddress:
            if (data.size() != 2)
                return Fail("Ein Adresssatz muss zwei Datenbytes haben.");
            // A segment base is the value times 16, a linear base the value times 65536: linear
            // data 00 01 gives base 0x10000, to which later data offsets are added.
            base_ = static_cast<std::uint64_t>(data[0] << 8 | data[1])
                    << (type == kSegmentAddress ? 4 : 16);
            return;
        case kSegmentStart:
        case kLinearStart:
            return; // a start address means nothing to an AVR, which starts at its reset vector
        default:
            return Fail("Unbekannter Satztyp " + std::to_string(type) + ".");
        }
    }

    void Data(std::uint64_t address, std::vector<std::uint8_t> data) {
        // Checked before the empty test, so even an empty data record at an address past the bound
        // fails.
        if (address + data.size() > kMaxAddress)
            return Fail("Die Adresse liegt außerhalb jedes AVR-Speichers.");
        if (data.empty())
            return;
        std::vector<THexImage::TRun>& runs = image_.runs;
        // Only the last run can grow, so a record that jumps back or leaves a gap starts a new
        // run, and runs need not be in address order.
        if (!runs.empty() && runs.back().address + runs.back().bytes.size() == address) {
            runs.back().bytes.insert(runs.back().bytes.end(), data.begin(), data.end());
            return;
        }
        runs.push_back({static_cast<std::uint32_t>(address), std::move(data)});
    }

    THexImage image_;
    std::string error_;
    std::uint64_t base_ = 0;
    int lineNumber_ = 0;
    bool ended_ = false;
};

} // namespace

std::uint64_t THexImage::EndAddress() const {
    std::uint64_t end = 0;
    // Takes the maximum over all runs because the runs are not sorted.
    for (const TRun& run : runs)
        end = std::max<std::uint64_t>(end, run.address + run.bytes.size());
    return end;
}

void THexImage::CopyInto(std::vector<std::uint8_t>& memory) const {
    // Relies on memory being at least EndAddress() bytes long, as the header requires.
    for (const TRun& run : runs)
        std::copy(run.bytes.begin(), run.bytes.end(), memory.begin() + run.address);
}

THexRead ParseIntelHex(std::string_view text) {
    return THexReader().Read(text);
}

} // namespace quorvel
