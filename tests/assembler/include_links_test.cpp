// Include names: the names a source includes, the one lookup that F9's links
// and F12 share (as written first, then ignoring letter case in every part),
// and the folder of links that lets the assembler find wrong-case names.
#include "assembly/include_links.h"
#include "assembly/include_search.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using TFolder = testing::TTempFolder;

// Names come from .include and #include lines in any letter case. They may be quoted with double
// or single quotes or angle brackets, and may have CRLF endings and trailing comments. Commented
// lines, .includepath, an empty name and an unclosed quote are passed over. Source order is kept.
TEST(IncludeSearch, IncludedNamesAreReadFromTheirLines) {
    const std::string source = ".include \"m328Pdef.inc\"\n"
                               "  .INCLUDE\t\"Sub/Defs.INC\" ; comment\r\n"
                               "#include <macros.inc>\n"
                               "; .include \"commented.inc\"\n"
                               ".includepath \"x\"\n"
                               ".include \"\"\n"
                               ".include \"unclosed.inc\n"
                               "ldi r16, 1\n"
                               ".include 'single.inc'";
    EXPECT_EQ(IncludedNames(source), (std::vector<std::string>{"m328Pdef.inc", "Sub/Defs.INC",
                                                               "macros.inc", "single.inc"}));
}

// Without a source path, only the device folder is searched.
TEST(IncludeSearch, TheSourcesFolderComesBeforeTheDeviceFolder) {
    EXPECT_EQ(IncludeFolders("/p/src/main.asm", "/dev-folder"),
              (std::vector<fs::path>{"/p/src", "/dev-folder"}));
    EXPECT_EQ(IncludeFolders({}, "/dev-folder"), std::vector<fs::path>{"/dev-folder"});
}

// The tree holds several cases: the device file, Both.inc as written in devices and as BOTH.INC in
// the source folder, a file in a subfolder, a device file reached with "..", and a folder named
// Folder.inc. Every folder is tried with the name as written before any folder is tried ignoring
// case. A found path keeps the name's own parts joined to the folder, "." and ".." included, while
// case-matched parts take the file's real spelling. An absolute path is found as written.
TEST(IncludeSearch, AsWrittenInAnyFolderFirstThenIgnoringCaseInEveryPart) {
    TFolder root;
    const fs::path project = root.Path() / "project/src";
    const fs::path devices = root.Path() / "devices";
    const fs::path deviceFile = root.Write("devices/m328Pdef.inc", "");
    const fs::path exactInDevices = root.Write("devices/Both.inc", "");
    root.Write("project/src/BOTH.INC", "");
    const fs::path sub = root.Write("project/src/Sub/Util.inc", "");
    const fs::path above = root.Write("project/include/m328Pdef.inc", "");
    root.Write("project/src/Folder.inc/x", "");

    struct Case {
        std::string name;
        fs::path file; // empty: not found
        bool asWritten;
    };
    const std::vector<Case> cases = {
        {"m328Pdef.inc", deviceFile, true},
        {"M328PDEF.INC", deviceFile, false},
        // As written in the second folder beats ignoring case in the first:
        // that is the file the assembler takes.
        {"Both.inc", exactInDevices, true},
        {"sub/UTIL.inc", sub, false},
        {"./Sub/Util.inc", project / "./Sub/Util.inc", true},
        {"../include/M328PDEF.inc", project / "../include/m328Pdef.inc", false},
        {"SUB/../../INCLUDE/m328pdef.inc", project / "Sub/../../include/m328Pdef.inc", false},
        {deviceFile.string(), deviceFile, true},
        {"folder.inc", {}, false}, // a folder is no include file
        {"missing.inc", {}, false},
        {"", {}, false},
    };
    // The project folder comes before the devices folder, as IncludeFolders orders them.
    TIncludeSearch search({project, devices});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TFoundInclude> found = search.Find(c.name);
        ASSERT_EQ(found.has_value(), !c.file.empty());
        if (!found)
            continue;
        EXPECT_EQ(found->file, c.file);
        EXPECT_EQ(found->asWritten, c.asWritten);
    }
    // The found path keeps its "..", so the test compares canonical forms to prove it reaches the
    // file in project/include.
    EXPECT_EQ(fs::canonical(search.Find("../include/M328PDEF.inc")->file), fs::canonical(above));
}

// Links are made only for names that need case folding: the wrong-case device name, lib/util.inc,
// and Common.INC, found by following the device file's own include. exact.inc needs no link, and
// missing.inc gets none. RealFile maps a path inside the link folder back to the absolute real
// file and leaves other paths as they are. Leaving the block destroys the object, which removes
// its folder.
TEST(IncludeLinks, LinksLeadWrongCaseNamesToTheirFilesAndGoAway) {
    TFolder project;
    TFolder devices;
    const fs::path device = devices.Write("m328Pdef.inc", ".include \"Common.INC\"\n");
    const fs::path common = devices.Write("common.inc", "");
    const fs::path local = project.Write("Lib/Util.inc", "");
    project.Write("exact.inc", "");
    const fs::path source = project.Write("main.asm", ".include \"M328PDEF.INC\"\n"
                                                      ".include \"lib/util.inc\"\n"
                                                      ".include \"exact.inc\"\n"
                                                      ".include \"missing.inc\"\n");
    fs::path linkFolder;
    {
        const TIncludeLinkFolder links(source, {project.Path(), devices.Path()});
        linkFolder = links.Folder();
        EXPECT_EQ(links.LinkCount(), 3)
            << "M328PDEF.INC, lib/util.inc and, from inside it, Common.INC";
        EXPECT_EQ(fs::canonical(links.Folder() / "M328PDEF.INC"), fs::canonical(device));
        EXPECT_EQ(fs::canonical(links.Folder() / "lib/util.inc"), fs::canonical(local));
        EXPECT_EQ(fs::canonical(links.Folder() / "Common.INC"), fs::canonical(common));
        EXPECT_FALSE(fs::exists(links.Folder() / "exact.inc"));
        EXPECT_EQ(links.RealFile(links.Folder() / "lib/util.inc"), fs::absolute(local));
        EXPECT_EQ(links.RealFile("main.asm"), fs::path("main.asm"));
    }
    EXPECT_FALSE(fs::exists(linkFolder));
}

// A name with ".." must still resolve when joined to the link folder. The check takes each link's
// parent relative to the link folder's parent and requires the result not to start with "..".
TEST(IncludeLinks, NamesThatClimbWithDotDotGetLinksInsideTheFolder) {
    // The project's sources sit in src/, its device file in include/.
    TFolder project;
    const fs::path device = project.Write("include/m328Pdef.inc", "");
    const fs::path util = project.Write("src/Lib/util.inc", "");
    const fs::path source = project.Write("src/main.asm", ".include \"../include/M328PDEF.inc\"\n"
                                                          ".include \"lib/../LIB/Util.inc\"\n");
    const TIncludeLinkFolder links(source, {project.Path() / "src"});
    EXPECT_EQ(links.LinkCount(), 2);
    // The assembler joins its include folder and the name as written, and
    // names the file so in its messages.
    for (const auto& [name, file] :
         {std::pair{"../include/M328PDEF.inc", device}, std::pair{"lib/../LIB/Util.inc", util}}) {
        SCOPED_TRACE(name);
        const fs::path joined = links.Folder() / name;
        ASSERT_TRUE(fs::exists(joined));
        EXPECT_EQ(fs::canonical(joined), fs::canonical(file));
        EXPECT_EQ(fs::canonical(links.RealFile(joined)), fs::canonical(file));
        const fs::path inside =
            fs::canonical(joined.parent_path())
                .lexically_relative(fs::canonical(links.Folder()).parent_path());
        EXPECT_NE(*inside.begin(), "..") << "a link outside the temporary folder";
    }
}

// Spellings that differ only by "./" or doubled slashes count as one name, but each case variant
// gets its own link. That gives four: A.INC from the source, and B.inc, A.inc and a.INC from the
// includes. a.inc and b.inc include each other, so the walk must stop at files already visited.
TEST(IncludeLinks, EverySpellingOfAFileCountsOnceAndCyclesEnd) {
    TFolder project;
    project.Write("a.inc", ".include \"B.inc\"\n.include \"./B.inc\"\n");
    project.Write("b.inc", ".include \"A.inc\"\n.include \"././a.INC\"\n");
    std::string includes;
    for (const char* spelling : {"A.INC", "./A.INC", "././A.INC", ".//A.INC", "A.INC"})
        includes += ".include \"" + std::string(spelling) + "\"\n";
    const fs::path source = project.Write("main.asm", includes);
    const TIncludeLinkFolder links(source, {project.Path()});
    EXPECT_EQ(links.LinkCount(), 4) << "A.INC, B.inc, A.inc and a.INC";
}

// A stop requested before construction leaves the link folder in place but empty.
TEST(IncludeLinks, AStoppedWalkMakesNoLinks) {
    TFolder project;
    project.Write("defs.inc", "");
    const fs::path source = project.Write("main.asm", ".include \"DEFS.INC\"\n");
    std::stop_source stop;
    stop.request_stop();
    const TIncludeLinkFolder links(source, {project.Path()}, stop.get_token());
    EXPECT_EQ(links.LinkCount(), 0);
    EXPECT_TRUE(fs::is_empty(links.Folder()));
}

} // namespace
} // namespace quorvel
