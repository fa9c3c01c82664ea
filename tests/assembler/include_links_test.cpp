// Include names written in another case than the file's: the names a source
// includes, the lookup that ignores case, and the folder of links.
#include "assembly/include_links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

/// A fresh folder, removed with the object.
class TFolder {
public:
    TFolder() {
        path_ = fs::temp_directory_path() /
                ("quorvel-include-test-" + std::to_string(std::random_device()()));
        fs::create_directories(path_);
    }
    ~TFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = path_ / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path path_;
};

TEST(IncludeLinks, IncludedNamesAreReadFromTheirLines) {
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

TEST(IncludeLinks, LookupIgnoresCaseInEveryPart) {
    TFolder folder;
    const fs::path file = folder.Write("Sub/M328Pdef.inc", "");
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "sub/m328pdef.INC"), file);
    EXPECT_EQ(FindIgnoringCase(folder.Path(), "Sub/M328Pdef.inc"), file);
    EXPECT_TRUE(FindIgnoringCase(folder.Path(), "sub/other.inc").empty());
    EXPECT_TRUE(FindIgnoringCase(folder.Path(), "sub").empty()) << "a folder is no include file";
    EXPECT_TRUE(FindIgnoringCase(folder.Path(), file.string()).empty())
        << "absolute names are left alone";
}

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
                                                      ".include \"../Main.asm\"\n"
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
        EXPECT_FALSE(fs::exists(links.Folder().parent_path() / "Main.asm"))
            << "a name that leaves the folder gets no link";
        EXPECT_EQ(links.RealFile(links.Folder() / "lib/util.inc"), fs::absolute(local));
        EXPECT_EQ(links.RealFile("main.asm"), fs::path("main.asm"));
    }
    EXPECT_FALSE(fs::exists(linkFolder));
}

TEST(IncludeLinks, IncludeCyclesEnd) {
    TFolder project;
    project.Write("a.inc", ".include \"B.inc\"\n");
    project.Write("b.inc", ".include \"A.inc\"\n");
    const fs::path source = project.Write("main.asm", ".include \"A.INC\"\n");
    const TIncludeLinkFolder links(source, {project.Path()});
    EXPECT_EQ(links.LinkCount(), 3);
}

} // namespace
} // namespace quorvel
