#include "core/editor_engine.h"
#include "editor_text.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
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
    RunCommands(editor, "'x' ecUndo");
    editor.Lines().Add("");
    EXPECT_EQ(EditorText(editor), "a|b\nc\n.equ TAKT = 0x8\n");

    TEditorEngine empty;
    empty.Lines().Add(".equ  = ");
    empty.Lines().Add("x\r\ny");
    EXPECT_EQ(EditorText(empty), "|.equ  = \nx\ny");
    EXPECT_EQ(empty.Lines()[3], "");
    EXPECT_EQ(empty.Lines()[-1], "");
}

} // namespace
} // namespace quorvel
