/*
 * Checks how the editor's line list reads and writes files and what loading, clearing and
 * appending do to the rest of the editor. LoadAndSave passes bytes through one temporary file into
 * LoadFromFile and out of SaveToFile into another, so most load-save cases compare only bytes in
 * and bytes out. Other tests check the messages for paths that cannot be opened or created, that
 * non-regular files are refused, and that a failed load changes nothing. Loading and Clear drop
 * undo history and bookmarks but keep the modified flag, while Add skips undo, read-only and the
 * flag.
 */
#include "editor/core/editor_engine.h"
#include "tests/support/editor_text.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::RunCommands;
using testing::SetEditorText;
using testing::TTempFile;

// Two files, so the save never writes over the file that was loaded.
std::string LoadAndSave(std::string_view bytes) {
    TTempFile in;
    TTempFile out;
    in.Write(bytes);
    TEditorEngine editor;
    editor.Lines().LoadFromFile(in.Path());
    editor.Lines().SaveToFile(out.Path());
    return out.Read();
}

TEST(LoadSave, KeepsOrRewritesTheBytesByTheFileRules) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A missing last break is added in the file's style ("x\ny" gains "\n"), and "no break" has no
    // break to take a style from, so CR LF is written. Mixed breaks come out as CR LF throughout.
    // A NUL splits "a\0b" into two lines, and "\n\n" stays two empty lines.
    const std::vector<Case> cases = {
        {"", ""},
        {"x\ny", "x\ny\n"},
        {"x\r", "x\r"},
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"a\nb\n", "a\nb\n"},
        {"no break", "no break\r\n"},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {std::string("a\0b", 3), "a\r\nb\r\n"},
        {"\n\n", "\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadAndSave(c.in), c.out) << c.in;
}

TEST(LoadSave, EveryByteValueSurvivesTheRoundTrip) {
    // All codes but the breaks themselves, in one line, with each break style.
    std::string line;
    // NUL is left out as well, because it would split the line, as the NUL case above shows.
    for (int code = 1; code <= 255; ++code)
        if (code != '\n' && code != '\r')
            line += static_cast<char>(code);
    for (const std::string_view lineBreak : {"\r\n", "\n", "\r"}) {
        const std::string file = line + std::string(lineBreak) + "x" + std::string(lineBreak);
        EXPECT_EQ(LoadAndSave(file), file);
    }
}

TEST(LoadSave, VeryLongLinesSurviveTheRoundTrip) {
    // Around the length up to which a loaded line is kept in the file's block.
    const std::size_t edge = (std::size_t{1} << 23) - 1;
    const std::string file = std::string(edge, 'a') + "\n" + std::string(edge + 1, 'b') + "\nc\n";
    EXPECT_TRUE(LoadAndSave(file) == file);
}

TEST(LoadSave, BigFilesCutInTwoGiveTheLinesAndStyleOfOneCut) {
    // Big files are cut into lines in two pieces at a line feed near the
    // middle: the lines, the long ones, and the style found by breaks on one
    // side only must be those of cutting the whole.
    struct Case {
        const char* what;
        std::string_view middle; // placed where the second piece would begin
        char firstBreak;
        char secondBreak;
    };
    // The file is 3,145,728 bytes with its cut near byte 1,572,864. Breaks fall every 1 to 60
    // bytes, with firstBreak before the middle and secondBreak after it. Each case then writes its
    // middle text at middle - 1, so the bytes at the cut differ while the seed and thus the
    // spacing stay the same.
    const Case cases[] = {
        {"CR LF at the middle", "\r\n", '\n', '\n'},
        {"two LF at the middle", "\n\n", '\n', '\n'},
        {"a NUL before the LF", std::string_view("\0\n", 2), '\n', '\n'},
        {"CR only behind the middle", "\n", '\n', '\r'},
        {"no LF behind the middle", "x", '\r', '\r'},
    };
    for (const Case& c : cases) {
        std::mt19937 random(3);
        std::string bytes(std::size_t{3} << 20, 'a');
        const std::size_t middle = bytes.size() / 2;
        for (std::size_t i = 0; i < bytes.size(); i += 1 + random() % 60)
            bytes[i] = i < middle ? c.firstBreak : c.secondBreak;
        bytes.replace(middle - 1, c.middle.size(), c.middle);
        bytes.replace(100, 5, std::string(5, '\t'));
        TTempFile file;
        file.Write(bytes);
        TEditorEngine editor;
        editor.Lines().LoadFromFile(file.Path());
        std::vector<std::string_view> expected;
        const TLineBreakStyle style =
            SplitLines(bytes, [&](std::string_view line) { expected.push_back(line); });
        ASSERT_EQ(editor.Lines().Count(), static_cast<std::int32_t>(expected.size())) << c.what;
        for (std::int32_t i = 0; i < editor.Lines().Count(); ++i)
            ASSERT_EQ(editor.Lines()[i], expected[static_cast<std::size_t>(i)]) << c.what << i;
        EXPECT_EQ(editor.Document().LineBreakStyle(), style) << c.what;
    }
}

TEST(LoadSave, NewDocumentsAreWrittenWithCrLf) {
    TEditorEngine editor;
    SetEditorText(editor, "|");
    RunCommands(editor, "'a' ecLineBreak ecLineBreak 'b'");
    std::ostringstream out;
    editor.Lines().WriteTo(out);
    EXPECT_EQ(out.str(), "a\r\n\r\nb\r\n");
}

TEST(LoadSave, ReportsFilesThatCannotBeOpenedOrCreated) {
    // A folder of the test's own: a file in it that cannot exist, and the
    // folder itself, which is no file.
    const TTempFile folder;
    std::filesystem::create_directory(folder.Path());
    // The subfolder "missing" does not exist, so this path can neither be opened nor created.
    const std::string missing = folder.Path() + "/missing/x.asm";
    TEditorEngine editor;
    editor.Lines().Add("kept");
    try {
        editor.Lines().LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Datei " + missing + " kann nicht geöffnet werden");
    }
    EXPECT_THROW(editor.Lines().LoadFromFile(folder.Path()), std::runtime_error);
    // Neither failed load touched the line that was there before.
    ASSERT_EQ(editor.Lines().Count(), 1);
    EXPECT_EQ(editor.Lines()[0], "kept");
    try {
        editor.Lines().SaveToFile(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Datei " + missing + " kann nicht erstellt werden");
    }
}

TEST(LoadSave, RefusesFilesThatAreNotRegularWithoutWaitingForThem) {
    // A FIFO without a writer would block the open, a device like /dev/zero
    // never ends: each is refused at once with the open error.
    TTempFile fifo;
    ASSERT_EQ(::mkfifo(fifo.Path().c_str(), 0600), 0);
    TTempFile socketFile;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, which the zero-initialised address already
    // supplies after copy.
    ASSERT_LT(socketFile.Path().size(), sizeof address.sun_path);
    socketFile.Path().copy(address.sun_path, socketFile.Path().size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    TEditorEngine editor;
    editor.Lines().Add("kept");
    for (const std::string& path :
         {fifo.Path(), socketFile.Path(), std::string("/dev/zero"), std::string("/dev/null")}) {
        try {
            editor.Lines().LoadFromFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Datei " + path + " kann nicht geöffnet werden");
        }
        EXPECT_EQ(EditorText(editor), "|kept") << path;
    }
    ::close(listener);
}

TEST(Lines, ClearAndLoadResetTheEditorButNotTheModifiedFlag) {
    TTempFile file;
    file.Write("one\ntwo\n");
    TEditorEngine editor;
    SetEditorText(editor, "ab|c\nd");
    // The marker, the typed "x" and the selection are what the load must clear, all except the
    // modified flag.
    RunCommands(editor, "ecSetMarker1 'x' ecSelDown");
    ASSERT_TRUE(editor.Modified());

    editor.Lines().LoadFromFile(file.Path());
    EXPECT_EQ(EditorText(editor), "|one\ntwo");
    EXPECT_TRUE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.Bookmarks().At(1).has_value());

    RunCommands(editor, "ecEditorBottom ecSelEditorTop");
    editor.Lines().Clear();
    EXPECT_EQ(editor.Lines().Count(), 0);
    EXPECT_EQ(EditorText(editor), "|");
    EXPECT_TRUE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
    // The style found on loading is kept for the next save.
    EXPECT_EQ(editor.Document().LineBreakStyle(), TLineBreakStyle::Lf);
}

TEST(Lines, AFailedLoadLeavesTheEditorAsItWas) {
    TEditorEngine editor;
    SetEditorText(editor, "ab|c\nd");
    RunCommands(editor, "'x' ecSelDown");
    const std::string before = EditorText(editor);
    EXPECT_THROW(editor.Lines().LoadFromFile("/nonexistent-folder/x.asm"), std::runtime_error);
    EXPECT_EQ(EditorText(editor), before);
    RunCommands(editor, "ecUndo");
    EXPECT_EQ(EditorText(editor), "ab|c\nd") << "the undo history is kept too";
}

TEST(Lines, AppendBypassesUndoReadOnlyAndTheModifiedFlag) {
    TEditorEngine editor;
    SetEditorText(editor, "a|b\nc");
    editor.SetReadOnly(true);
    editor.Lines().Add(".equ TAKT = 0x8");
    EXPECT_EQ(EditorText(editor), "a|b\nc\n.equ TAKT = 0x8");
    EXPECT_FALSE(editor.Modified());
    EXPECT_TRUE(editor.History().UndoList().Empty());

    // Undo after an append takes back the earlier change and leaves the line.
    editor.SetReadOnly(false);
    // The undo takes back only the "x"; the appended line stays because it never entered the
    // history.
    RunCommands(editor, "'x' ecUndo");
    editor.Lines().Add("");
    EXPECT_EQ(EditorText(editor), "a|b\nc\n.equ TAKT = 0x8\n");

    TEditorEngine empty;
    empty.Lines().Add(".equ  = ");
    // The CR LF inside the text splits it into lines "x" and "y", so the editor has three lines
    // and indexes 3 and -1 lie outside them.
    empty.Lines().Add("x\r\ny");
    EXPECT_EQ(EditorText(empty), "|.equ  = \nx\ny");
    EXPECT_EQ(empty.Lines()[3], "");
    EXPECT_EQ(empty.Lines()[-1], "");
}

} // namespace
} // namespace quorvel
