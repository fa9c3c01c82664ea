/*
 * Reads the assembler's object file into a map between program word addresses and source places.
 * ParseObjectFile checks the header, reads the zero-terminated file names, then decodes the fixed
 * nine-byte records. TSourceMap sorts the words by address so PlaceOf can binary-search; the
 * line-based lookups scan them in that order. ReadObjectFileOf ties this together for a source
 * file, and ResolveFiles turns the recorded names into existing paths so FileIndex can match files
 * by their normalized absolute form.
 */
#include "source_map.h"

#include "assembly/include_search.h"
#include "assembly/text_file.h"

#include <algorithm>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The object file: a header with the offsets of the word records and of the
// list of file names, the size of a record and the count of files, and a
// fixed title; then one record per program word (a 24-bit word address, the
// 16-bit word, the file's index, the 16-bit line and whether a macro made
// it), all numbers big-endian; then the file names, each ended by a zero
// byte, the list ended by an empty name.
constexpr std::string_view kTitle{"AVR Object File\0", 16};
// Ten bytes of offsets, record size and file count, then the 16-byte title at offset 10.
constexpr std::size_t kHeaderSize = 10 + kTitle.size();
// Three address bytes, two word bytes, one file index byte, two line bytes and one macro flag.
constexpr std::size_t kRecordSize = 9;

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    // Example: the bytes 01 02 03 give 0x010203.
    for (const char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

std::string Damaged(const std::string& why) {
    return "Die Objektdatei des Assemblers ist beschädigt: " + why;
}

fs::path Normal(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // If the path cannot be made absolute, it is normalized as given, so it can still be compared.
    return (error ? path : absolute).lexically_normal();
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

TSourceMap::TSourceMap(std::vector<fs::path> files, std::vector<TWord> words)
    : files_(std::move(files)), words_(std::move(words)) {
    // The sort is stable, so words that share an address keep their order from the file, and
    // PlaceOf returns the first of them.
    std::stable_sort(words_.begin(), words_.end(),
                     [](const TWord& a, const TWord& b) { return a.address < b.address; });
}

std::optional<TSourcePlace> TSourceMap::PlaceOf(std::uint32_t wordAddress) const {
    // Relies on the address order set in the constructor; takes the first word at or above the
    // address and accepts it only on an exact match.
    const auto found = std::lower_bound(
        words_.begin(), words_.end(), wordAddress,
        [](const TWord& word, std::uint32_t address) { return word.address < address; });
    if (found == words_.end() || found->address != wordAddress)
        return std::nullopt;
    return found->place;
}

std::optional<std::size_t> TSourceMap::FileIndex(const fs::path& file) const {
    // Both sides are made absolute and normalized, so "./a.asm" and the full path of the same file
    // compare equal.
    const fs::path wanted = Normal(file);
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (Normal(files_[i]) == wanted)
            return i;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TSourceMap::AddressOfLine(std::size_t file, int line) const {
    // Scans in address order, so the lowest address of the line is returned.
    for (const TWord& word : words_) {
        if (word.place.file == file && word.place.line == line)
            return word.address;
    }
    return std::nullopt;
}

std::optional<std::pair<int, std::uint32_t>> TSourceMap::NextLineWithCode(std::size_t file,
                                                                          int line) const {
    std::optional<std::pair<int, std::uint32_t>> best;
    for (const TWord& word : words_) {
        if (word.place.file != file || word.place.line < line)
            continue;
        // Words are in address order, so the first word of a line is its lowest.
        if (!best || word.place.line < best->first)
            best = {word.place.line, word.address};
    }
    return best;
}

void TSourceMap::ResolveFiles(const fs::path& workingFolder, const std::vector<fs::path>& folders) {
    for (fs::path& file : files_) {
        // A relative recorded name is first tried against the working folder.
        const fs::path asRecorded = file.is_absolute() ? file : workingFolder / file;
        if (IsFile(asRecorded)) {
            file = Normal(asRecorded);
            continue;
        }
        const std::vector<fs::path> parts(file.begin(), file.end());
        bool found = false;
        // Otherwise drops leading parts one at a time and looks up each remaining tail in every
        // folder, longest first: "a/b/c.inc" tries "a/b/c.inc", then "b/c.inc", then "c.inc". A
        // name that no tail finds stays as recorded.
        for (std::size_t first = 0; first < parts.size() && !found; ++first) {
            fs::path tail;
            for (std::size_t i = first; i < parts.size(); ++i)
                tail /= parts[i];
            if (tail.is_absolute() || tail.empty())
                continue;
            for (const fs::path& folder : folders) {
                const fs::path match = FindIgnoringCase(folder, tail.string());
                if (!match.empty()) {
                    file = Normal(match);
                    found = true;
                    break;
                }
            }
        }
    }
}

TSourceMapRead ParseObjectFile(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(10, kTitle.size()) != kTitle)
        return {std::nullopt, Damaged("Der Kopf fehlt oder ist unvollständig.")};
    const std::uint32_t namesAt = BigEndian(bytes.substr(0, 4));
    const std::uint32_t recordsAt = BigEndian(bytes.substr(4, 4));
    const std::size_t recordSize = static_cast<unsigned char>(bytes[8]);
    if (recordSize != kRecordSize)
        return {std::nullopt,
                Damaged("Die Satzlänge " + std::to_string(recordSize) + " ist unbekannt.")};
    // The records must lie between the header and the names and fill a whole number of records,
    // and the names must start no later than the end of the file.
    if (recordsAt < kHeaderSize || namesAt < recordsAt || namesAt > bytes.size() ||
        (namesAt - recordsAt) % kRecordSize != 0)
        return {std::nullopt, Damaged("Die Datei ist abgeschnitten oder ihre Abschnitte "
                                      "passen nicht zueinander.")};

    std::vector<fs::path> files;
    std::size_t at = namesAt;
    for (;;) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos)
            return {std::nullopt, Damaged("Die Liste der Dateinamen ist abgeschnitten.")};
        // An empty name, that is two zero bytes in a row, ends the list.
        if (end == at)
            break;
        files.emplace_back(std::string(bytes.substr(at, end - at)));
        at = end + 1;
    }

    std::vector<TSourceMap::TWord> words;
    words.reserve((namesAt - recordsAt) / kRecordSize);
    for (std::size_t record = recordsAt; record < namesAt; record += kRecordSize) {
        const std::string_view fields = bytes.substr(record, kRecordSize);
        TSourceMap::TWord word;
        word.address = BigEndian(fields.substr(0, 3));
        word.opcode = static_cast<std::uint16_t>(BigEndian(fields.substr(3, 2)));
        word.place.file = static_cast<unsigned char>(fields[5]);
        word.place.line = static_cast<int>(BigEndian(fields.substr(6, 2)));
        word.place.inMacro = fields[8] != 0;
        // The file list is read first so that each record's file index can be checked against it.
        if (word.place.file >= files.size())
            return {std::nullopt,
                    Damaged("Ein Wort nennt die Datei Nummer " + std::to_string(word.place.file) +
                            ", die es nicht gibt.")};
        words.push_back(word);
    }
    return {TSourceMap(std::move(files), std::move(words)), {}};
}

TSourceMapRead ReadObjectFileOf(const fs::path& sourceFile, const std::vector<fs::path>& folders) {
    fs::path objectFile = sourceFile;
    // The object file sits next to the source file with the extension ".obj".
    objectFile.replace_extension(".obj");
    const std::optional<std::string> bytes = ReadProgramFile(objectFile);
    if (!bytes)
        return {std::nullopt, "Die Objektdatei „" + objectFile.filename().string() +
                                  "“ des Assemblers kann nicht gelesen werden."};
    TSourceMapRead read = ParseObjectFile(*bytes);
    if (read.map)
        read.map->ResolveFiles(sourceFile.parent_path(), folders);
    return read;
}

} // namespace quorvel
