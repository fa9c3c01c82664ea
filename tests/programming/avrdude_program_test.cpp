// Finding avrdude: the program QUORVEL_AVRDUDE names, else the first on the
// PATH; when there is none, the message says how to get it.
#include "programming/avrdude_program.h"

#include "tests/support/avra_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// The fixture puts stub programs and folders into a temporary folder, so the search runs against a
// controlled PATH.
class FindAvrdudeTest : public ::testing::Test {
protected:
    // Writes a shell-script stub. The executable flag picks owner_all or read/write only, which
    // makes a file that exists but cannot be run.
    fs::path Program(const fs::path& name, bool executable = true) const {
        const fs::path file = folder_.Write(name.string(), "#!/bin/sh\n");
        fs::permissions(file, executable ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
        return file;
    }
    // The folder and its parents are created, and the path is returned for use as a PATH entry or
    // as a directory that is named like the program.
    std::string Folder(const std::string& name) const {
        fs::create_directories(folder_.Path() / name);
        return (folder_.Path() / name).string();
    }

    quorvel::testing::TTempFolder folder_;
};

// FindAvrdude takes the configured value and then the PATH. A configured program wins even when
// the PATH has one, and its file name need not be "avrdude".
TEST_F(FindAvrdudeTest, TheConfiguredProgramWinsOverThePath) {
    const fs::path configured = Program("mine/avrdude-7");
    Program("bin/avrdude");
    const TAvrdudeProgram found = FindAvrdude(configured.c_str(), (Folder("bin")).c_str());
    EXPECT_EQ(found.path, configured.string());
    EXPECT_EQ(found.error, "");
}

// A configured value that is not executable, is missing or is a folder is an error naming
// QUORVEL_AVRDUDE and the value; the search does not fall back to /usr/bin.
TEST_F(FindAvrdudeTest, AConfiguredNameThatIsNoProgramIsNamed) {
    const fs::path plain = Program("plain/avrdude", false);
    const std::string missing = (folder_.Path() / "missing").string();
    for (const std::string& configured : {plain.string(), missing, Folder("a-folder")}) {
        const TAvrdudeProgram found = FindAvrdude(configured.c_str(), "/usr/bin");
        EXPECT_EQ(found.path, "");
        EXPECT_NE(found.error.find("QUORVEL_AVRDUDE"), std::string::npos);
        EXPECT_NE(found.error.find(configured), std::string::npos);
    }
}

// PATH entries are tried from left to right. A non-executable file, a folder named avrdude and a
// missing folder are all skipped, and the first executable file wins: third, not fourth.
TEST_F(FindAvrdudeTest, ThePathIsSearchedInOrderForAnExecutableFile) {
    Program("first/avrdude", false);
    Folder("second/avrdude");
    const fs::path third = Program("third/avrdude");
    Program("fourth/avrdude");
    const std::string path = Folder("first") + ":/no/such/folder:" + Folder("second") + ":" +
                             Folder("third") + ":" + Folder("fourth");
    EXPECT_EQ(FindAvrdude("", path.c_str()).path, third.string());
}

// With no configured value, a null PATH, an empty PATH and a PATH without avrdude all give the
// same kind of message, naming the package and the variable.
TEST_F(FindAvrdudeTest, WithoutAvrdudeTheMessageNamesThePackage) {
    for (const char* path : {static_cast<const char*>(nullptr), "", "/no/such/folder"}) {
        const TAvrdudeProgram found = FindAvrdude(nullptr, path);
        EXPECT_EQ(found.path, "");
        EXPECT_NE(found.error.find("Debian-Paket \u201Eavrdude\u201C"), std::string::npos);
        EXPECT_NE(found.error.find("QUORVEL_AVRDUDE"), std::string::npos);
    }
}

} // namespace
