// The assembler's output files the simulator reads: the memory images and
// the object file that maps program words to source lines.
#include "assembly/device_of_source.h"
#include "assembly/intel_hex.h"
#include "assembly/source_map.h"
#include "editor/core/file_bytes.h"
#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TAssembledProgram;

TEST(IntelHex, RecordsBuildRunsOfBytesAtTheirAddresses) {
    // The second record sets a linear base, so the later data record at offset 0x0010 lands at
    // 0xA0010. The parse is expected to succeed with the blank line and with text after the end
    // record.
    const THexRead read = ParseIntelHex(":0400000001020304F2\r\n"
                                        ":02000004000AF0\n" // linear base 0x000A0000
                                        ":01001000559A\n"
                                        "\n"
                                        ":00000001FF\n"
                                        "anything after the end\n");
    ASSERT_TRUE(read.image.has_value()) << read.error;
    // Exactly two runs are expected, because the four bytes at 0 and the single byte at 0xA0010
    // are not adjacent.
    ASSERT_EQ(read.image->runs.size(), 2u);
    EXPECT_EQ(read.image->runs[0].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(read.image->runs[1].address, 0xA0010u);
    // EndAddress is one past the last byte, 0xA0010 + 1, which is why the memory below is exactly
    // that long.
    EXPECT_EQ(read.image->EndAddress(), 0xA0011u);
    // The buffer starts filled with 0xFF, and the checks read back one byte of each run after the
    // copy.
    std::vector<std::uint8_t> memory(0xA0011, 0xFF);
    read.image->CopyInto(memory);
    EXPECT_EQ(memory[3], 4);
    EXPECT_EQ(memory[0xA0010], 0x55);
}

TEST(IntelHex, DamagedFilesSayWhereAndWhy) {
    struct TCase {
        std::string text;
        std::string error;
    };
    // An empty expected error marks the one case that must parse. Each other case gives the start
    // of the message, which names the line and the reason: a wrong checksum, a missing end record,
    // a wrong data count, non-hex characters, a missing colon, an odd length, an unknown record
    // type or an address out of range.
    const TCase cases[] = {
        {":0400000001020304F3\n:00000001FF\n", "Zeile 1: Die Prüfsumme stimmt nicht."},
        {":00000001FF\n", ""},
        {"\n:0400000001020304F2\n", "Das Ende-Kennzeichen fehlt; die Datei ist unvollständig."},
        {":0400000001020304\n", "Zeile 1: Die Anzahl der Datenbytes stimmt nicht"},
        {":04000000010203G4F2\n", "Zeile 1: Der Satz enthält Zeichen, die keine"},
        {"0400000001020304F2\n", "Zeile 1: Der Satz beginnt nicht mit einem Doppelpunkt."},
        {":0400000001020304F\n", "Zeile 1: Der Satz ist zu kurz oder hat eine ungerade Länge."},
        {":00000007F9\n", "Zeile 1: Unbekannter Satztyp 7."},
        {":020000040100F9\n:0100000000FF\n", "Zeile 2: Die Adresse liegt außerhalb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const THexRead read = ParseIntelHex(c.text);
        // A failure must come with no image, and a success with one.
        EXPECT_EQ(read.image.has_value(), c.error.empty());
        // Only the expected prefix is compared, so longer messages still match. The empty prefix
        // matches whatever error text the good file has.
        EXPECT_EQ(read.error.substr(0, c.error.size()), c.error);
    }
}

TEST(SourceMap, TheAssemblersObjectFileMapsEveryWord) {
    // The main file includes a macro from a subfolder. Its code has a two-word call, one use of
    // the macro, a gap made by .org, and a data table.
    TAssembledProgram program({{"main.asm", ".device ATmega328P\n"
                                            ".include \"inc/Defs.inc\"\n"
                                            "    ldi r16, 1\n"
                                            "    call far\n"
                                            "    twice r17\n"
                                            ".org 0x40\n"
                                            "far: ret\n"
                                            "table: .db 1, 2, 3\n"},
                               {"inc/Defs.inc", ".macro twice\n"
                                                "    inc @0\n"
                                                "    inc @0\n"
                                                ".endm\n"}},
                              "main.asm");
    ASSERT_TRUE(program.Assembled()) << program.Output();
    // The object file is read next to the source, with include folders derived from the source so
    // that the include file's name can be resolved.
    TSourceMapRead read = ReadObjectFileOf(program.Source(), IncludeFolders(program.Source()));
    ASSERT_TRUE(read.map.has_value()) << read.error;
    const TSourceMap& map = *read.map;
    // The main source is file 0, so every expected place below names it.
    EXPECT_EQ(map.FileIndex(program.Source()), 0u);
    struct TWord {
        std::uint32_t address;
        int line;
        bool inMacro;
    };
    for (const TWord& w :
         {TWord{0, 3, false}, TWord{1, 4, false}, TWord{2, 4, false}, TWord{3, 5, true},
          TWord{4, 5, true}, TWord{0x40, 7, false}, TWord{0x41, 8, false}, TWord{0x42, 8, false}}) {
        SCOPED_TRACE(w.address);
        EXPECT_EQ(map.PlaceOf(w.address), (TSourcePlace{0, w.line, w.inMacro}));
    }
    EXPECT_FALSE(map.PlaceOf(5).has_value()) << "the gap before .org";
    EXPECT_FALSE(map.PlaceOf(0x43).has_value()) << "behind the program";
    EXPECT_EQ(map.AddressOfLine(0, 4), 1u);
    EXPECT_FALSE(map.AddressOfLine(0, 6).has_value());
    EXPECT_EQ(map.NextLineWithCode(0, 6), (std::pair{7, 0x40u}));
    EXPECT_EQ(map.NextLineWithCode(0, 1), (std::pair{3, 0u}));
    EXPECT_FALSE(map.NextLineWithCode(0, 9).has_value());
}

TEST(SourceMap, NamesFromAFolderOfLinksLeadToTheRealFiles) {
    testing::TTempFolder folder;
    // The real file is written with a capital letter. The map below names it in lowercase under a
    // folder that does not exist, and still expects it to resolve to this file.
    const fs::path real = folder.Write("lib/Mac.inc", "");
    folder.Write("main.asm", "");
    TSourceMap map({"main.asm", "/tmp/quorvel-include-gone/lib/mac.inc", "nowhere.inc"}, {});
    map.ResolveFiles(folder.Path(), IncludeFolders(folder.Path() / "main.asm"));
    // The relative name is taken against the folder, and a name found nowhere is kept as written.
    EXPECT_EQ(map.Files()[0], folder.Path() / "main.asm");
    EXPECT_EQ(map.Files()[1], real);
    EXPECT_EQ(map.Files()[2], "nowhere.inc");
}

TEST(SourceMap, DamagedObjectFilesGiveAnErrorAndNoMap) {
    TAssembledProgram program({{"main.asm", ".device ATmega328P\n    nop\n    ret\n"}}, "main.asm");
    ASSERT_TRUE(program.Assembled()) << program.Output();
    // The good object file of a two-instruction program is the base that each damaged copy is made
    // from.
    const std::string good = ReadFileBytes(program.Folder() / "main.obj");
    ASSERT_TRUE(ParseObjectFile(good).map.has_value());
    std::string badSize = good;
    // Byte 8 is set to 8, which the reader must reject as a record length.
    badSize[8] = 8;
    std::string badFile = good;
    badFile[26 + 5] = 7; // the first word names file 7
    std::string noNames = good;
    // Cutting four bytes into the first name leaves the name list unfinished.
    noNames.resize(good.find("main.asm") + 4);
    struct TCase {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Each case must fail with the common damaged-file sentence plus its own detail. The details
    // are: too short for a header (empty, or 40 foreign bytes), cut inside the word records after
    // 26 + 12 bytes, the cut name list, the record length, and the unknown file number.
    const TCase cases[] = {
        {"empty", "", "Der Kopf fehlt"},
        {"another file", std::string(40, 'x'), "Der Kopf fehlt"},
        {"cut in the words", good.substr(0, 26 + 12), "abgeschnitten"},
        {"cut in the names", noNames, "Liste der Dateinamen"},
        {"a record size", badSize, "Satzlänge 8"},
        {"a file that is not there", badFile, "Datei Nummer 7"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceMapRead read = ParseObjectFile(c.bytes);
        EXPECT_FALSE(read.map.has_value());
        EXPECT_NE(read.error.find("Die Objektdatei des Assemblers ist beschädigt"),
                  std::string::npos);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
    // Without the object file, reading by source names the missing file in the error.
    fs::remove(program.Folder() / "main.obj");
    EXPECT_NE(ReadObjectFileOf(program.Source(), {}).error.find("„main.obj“"), std::string::npos);
}

} // namespace
} // namespace quorvel
