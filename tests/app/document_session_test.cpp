// The document's file policy without a window: which questions come in which
// order, which file is written or loaded, and that a cancelled or failed step
// leaves the text, the modified flag and the document's file as they were.
#include "app/document_questions.h"
#include "app/document_session.h"
#include "editor/core/editor_engine.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The three confirmation texts are compared word for word with what the session passes to Confirm,
// so a change to a prompt's wording must be made here too.
const std::string kOpenQuestion = "Wollen Sie ihre Arbeit vorher speichern?";
const std::string kCloseQuestion = "Wollen Sie ihre Arbeit vor dem Beenden speichern?";
const std::string kNewQuestion = "Wollen sie WIRKLICH neu anfangen?";

/// An answer given in advance: yes or no to a question, or a file (none:
/// cancelled) for a file dialog.
using TAnswer = std::variant<bool, std::optional<fs::path>>;

/// Answers the questions in the order scripted and records them: "? <text>"
/// for a question, "open" and "save beside <file>" for the dialogs. A
/// question that was not scripted fails the test.
class TScriptedQuestions final : public TDocumentQuestions {
public:
    // Consumed from the front, one per Confirm or dialog; an entry left over means the session
    // asked fewer questions than were scripted, which the Open cases check by expecting the deque
    // to be empty at the end.
    std::deque<TAnswer> answers;
    // The questions in the order they were asked; for a document without a file, the dialog entry
    // reads "save beside " with nothing after it, because an empty path's string is empty.
    std::vector<std::string> asked;

    // A missing or mistyped answer counts as no, so after the failure is recorded the session goes
    // on along its cautious path.
    bool Confirm(const QString& question) override {
        asked.push_back("? " + question.toStdString());
        return Next<bool>().value_or(false);
    }
    // Next gives an optional of an optional, and value_or unwraps the outer one, so a scripted
    // cancel and a missing answer both become nullopt: a cancelled dialog.
    std::optional<fs::path> AskOpenFile() override {
        asked.push_back("open");
        return Next<std::optional<fs::path>>().value_or(std::nullopt);
    }
    std::optional<fs::path> AskSaveFile(const fs::path& documentFile) override {
        asked.push_back("save beside " + documentFile.string());
        return Next<std::optional<fs::path>>().value_or(std::nullopt);
    }

private:
    // The front answer's alternative is checked before it is taken, so a yes/no scripted where a
    // dialog comes, or the reverse, fails the test with the question last recorded instead of
    // throwing bad_variant_access; each caller records its entry before calling, which keeps
    // asked.back() valid here.
    template <class T> std::optional<T> Next() {
        if (answers.empty() || !std::holds_alternative<T>(answers.front())) {
            ADD_FAILURE() << "unexpected: " << asked.back();
            return std::nullopt;
        }
        T answer = std::get<T>(answers.front());
        answers.pop_front();
        return answer;
    }
};

/// An editor's text with the session over it, and what the session said.
struct TSessionUnderTest {
    // Every Changed signal is recorded so a test can count how often the session replaced the text
    // or changed its file; the connection is made in the body, when all members, changes included,
    // exist.
    TSessionUnderTest() {
        QObject::connect(&session, &TDocumentSession::Changed,
                         [this](TDocumentSession::TChange change) { changes.push_back(change); });
    }

    /// Types into the document, which sets the modified flag.
    void Modify(std::string_view text = "typed") {
        // Text goes in at the caret, so a loaded "doc" becomes "typeddoc"; ASSERT_TRUE returns
        // only from this helper, so a caller goes on even when the flag was not set.
        engine.TypeText(text);
        ASSERT_TRUE(engine.Modified());
    }

    /// Everything the session must leave alone when a step is cancelled or fails.
    struct TState {
        std::string text;
        bool modified;
        fs::path file;
        bool operator==(const TState&) const = default;
    };
    // Compared as a whole through the defaulted ==, so a cancelled or failed step must leave the
    // text, the flag and the file all equal.
    TState State() const { return {engine.Text(), engine.Modified(), session.File()}; }

    /// Loads `file`, answering nothing.
    void Load(const fs::path& file) {
        // No answer is scripted here, and OpenFile asks its save question first for a modified
        // document, so the tests load before they Modify.
        ASSERT_TRUE(session.OpenFile(file));
        ASSERT_EQ(session.File(), file);
    }

    // The declaration order matters: session is built from engine and questions, so both must come
    // before it.
    TEditorEngine engine;
    TScriptedQuestions questions;
    TDocumentSession session{engine, questions};
    std::vector<TDocumentSession::TChange> changes;
};

class DocumentSession : public ::testing::Test, protected TSessionUnderTest {
protected:
    // Names are taken relative to the temp folder; this overload hides the base's path version,
    // which is why the tests' own instances, named fresh, pass full paths.
    void Load(const std::string& name) { TSessionUnderTest::Load(files.Path() / name); }

    testing::TTempFolder files;
};

using enum TDocumentSession::TChange;

TEST_F(DocumentSession, NewAsksOnlyWhenModifiedAndDropsTheFile) {
    files.Write("doc.asm", "doc\n");
    Load("doc.asm");
    session.New();
    // An unmodified document is dropped without a question, even one that has a file.
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(engine.Lines().Count(), 0);
    EXPECT_TRUE(session.File().empty());

    Load("doc.asm");
    Modify();
    const TState modified = State();
    // No keeps everything, the loaded file included, and New returns false.
    questions.answers = {false};
    EXPECT_FALSE(session.New());
    EXPECT_EQ(State(), modified);

    questions.answers = {true};
    EXPECT_TRUE(session.New());
    EXPECT_EQ(questions.asked,
              (std::vector<std::string>{"? " + kNewQuestion, "? " + kNewQuestion}));
    EXPECT_EQ(engine.Text(), "");
    EXPECT_TRUE(engine.Modified()) << "only undoing clears the flag";
    EXPECT_TRUE(session.File().empty());
    // Loading, the unasked New, the second load and the New answered yes each replace the text
    // once, which makes four; the New answered no emitted nothing.
    EXPECT_EQ(changes, (std::vector{TextReplaced, TextReplaced, TextReplaced, TextReplaced}));
}

TEST_F(DocumentSession, OpenOffersToSaveAndShowsTheOpenDialogWhateverTheSaveDid) {
    files.Write("next.asm", "next\n");
    const fs::path next = files.Path() / "next.asm";
    struct Case {
        const char* what;
        bool modified;
        std::deque<TAnswer> answers;
        std::vector<std::string> asked;
        const char* text; // after
    };
    // Each row runs on a fresh session; in the third, Open goes on to the open dialog although the
    // save was cancelled, and the save dialog is offered beside an empty path because the new
    // document has no file.
    const std::vector<Case> cases = {
        {"unmodified: the dialog at once", false, {next}, {"open"}, "next"},
        {"no", true, {false, next}, {"? " + kOpenQuestion, "open"}, "next"},
        {"yes, the save dialog cancelled: loaded anyway",
         true,
         {true, std::nullopt, next},
         {"? " + kOpenQuestion, "save beside ", "open"},
         "next"},
        {"the open dialog cancelled",
         true,
         {false, std::nullopt},
         {"? " + kOpenQuestion, "open"},
         "typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSessionUnderTest fresh;
        if (c.modified)
            fresh.Modify();
        fresh.questions.answers = c.answers;
        fresh.session.Open();
        EXPECT_EQ(fresh.questions.asked, c.asked);
        // In the last row the open dialog is cancelled, so the typed text stays.
        EXPECT_EQ(fresh.engine.Text(), c.text);
        // An answer left over means the session skipped a question the row expects.
        EXPECT_TRUE(fresh.questions.answers.empty());
    }
}

TEST_F(DocumentSession, OpenWithAKnownFileSavesThereFirst) {
    files.Write("doc.asm", "doc\n");
    files.Write("next.asm", "next\n");
    Load("doc.asm");
    Modify("more ");
    // Yes saves to the loaded file without a save dialog, and only then is the open dialog
    // answered.
    questions.answers = {true, files.Path() / "next.asm"};
    session.Open();
    // The loaded file keeps its line feed, and "more " typed at the caret goes before "doc".
    EXPECT_EQ(files.Read("doc.asm"), "more doc\n");
    EXPECT_EQ(engine.Text(), "next");
    EXPECT_EQ(session.File(), files.Path() / "next.asm");
}

TEST_F(DocumentSession, OpeningAFileWithoutADialogKeepsTheTextWhenTheSaveIsNotDone) {
    files.Write("other.asm", "other\n");
    Modify();
    const TState before = State();
    questions.answers = {true, std::nullopt}; // save first? yes; the save dialog: cancelled
    // Unlike Open, OpenFile gives up when the offered save is not done: it returns false and
    // changes nothing.
    EXPECT_FALSE(session.OpenFile(files.Path() / "other.asm"));
    EXPECT_EQ(State(), before);

    questions.answers = {false};
    EXPECT_TRUE(session.OpenFile(files.Path() / "other.asm"));
    EXPECT_EQ(engine.Text(), "other");
    // Only the successful OpenFile emitted; the refused one sent no signal.
    EXPECT_EQ(changes, std::vector{TextReplaced});
}

TEST_F(DocumentSession, AFileThatCannotBeLoadedChangesNothing) {
    files.Write("doc.asm", "doc\n");
    Load("doc.asm");
    Modify();
    const TState before = State();
    const fs::path missing = files.Path() / "missing.asm";
    // No to the save question, so the load itself is what fails: OpenFile throws runtime_error
    // with the file named in the message.
    questions.answers = {false};
    try {
        session.OpenFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Datei " + missing.string() + " kann nicht geöffnet werden");
    }
    EXPECT_EQ(State(), before);
    // The one TextReplaced comes from loading doc.asm; the failed load added none.
    EXPECT_EQ(changes, std::vector{TextReplaced});
}

TEST_F(DocumentSession, TheFirstSaveAsksForANameTheNextWritesThere) {
    // Lines added straight to the engine give a document with no file.
    engine.Lines().Add("a");
    engine.Lines().Add("");
    engine.Lines().Add("b");
    questions.answers = {std::nullopt};
    // The cancelled dialog leaves the document without a file and emits nothing.
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(session.File().empty());

    questions.answers = {files.Path() / "new.asm"};
    EXPECT_TRUE(session.Save());
    // A new document is written with CR LF after every line, the empty middle one too: "a", "",
    // "b" give a\r\n\r\nb\r\n.
    EXPECT_EQ(files.Read("new.asm"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(session.File(), files.Path() / "new.asm");
    // FileRenamed once, for the name given; the later save to the same file emits nothing.
    EXPECT_EQ(changes, std::vector{FileRenamed});

    engine.Lines().Add("c");
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(files.Read("new.asm"), "a\r\n\r\nb\r\nc\r\n");
    // Two dialogs, the cancelled one and the accepted one; the third save wrote to the known file
    // without asking.
    EXPECT_EQ(questions.asked, (std::vector<std::string>{"save beside ", "save beside "}));
}

TEST_F(DocumentSession, SaveAsWritesTheNewFileOnlyAndTheDocumentFollowsIt) {
    files.Write("old.asm", "old\n");
    Load("old.asm");
    Modify();
    const TState before = State();
    questions.answers = {std::nullopt};
    // A cancelled SaveAs keeps the old file as the target.
    EXPECT_FALSE(session.SaveAs());
    EXPECT_EQ(State(), before);

    questions.answers = {files.Path() / "new.asm"};
    EXPECT_TRUE(session.SaveAs());
    // The dialog is offered beside the document's current file.
    EXPECT_EQ(questions.asked.back(), "save beside " + (files.Path() / "old.asm").string());
    EXPECT_EQ(files.Read("new.asm"), "typedold\n");
    // The old file keeps its bytes: SaveAs writes only the new one, with the loaded file's line
    // feed.
    EXPECT_EQ(files.Read("old.asm"), "old\n");
    EXPECT_EQ(session.File(), files.Path() / "new.asm");
    // TextReplaced from the load, FileRenamed from SaveAs.
    EXPECT_EQ(changes, (std::vector{TextReplaced, FileRenamed}));
}

TEST_F(DocumentSession, AFailedWriteKeepsTextFlagAndTarget) {
    files.Write("doc.asm", "doc\n");
    const fs::path unreachable = files.Path() / "gone/doc.asm";
    struct Case {
        const char* what;
        bool (TDocumentSession::*save)();
        bool loaded;
        fs::path fileAfter; // the spelled-out rule for the first save: the
                            // name confirmed is the document's file
    };
    // A failed SaveAs keeps the file the document had, or none; a failed first Save keeps the
    // confirmed name, so the next Save aims at the same unreachable path.
    const std::vector<Case> cases = {
        {"Speichern unter, a loaded document", &TDocumentSession::SaveAs, true,
         files.Path() / "doc.asm"},
        {"Speichern unter, a new document", &TDocumentSession::SaveAs, false, {}},
        {"Speichern, a new document", &TDocumentSession::Save, false, unreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSessionUnderTest fresh;
        if (c.loaded)
            fresh.Load(files.Path() / "doc.asm");
        fresh.Modify();
        const std::string text = fresh.engine.Text();
        // The only answer is a path in a missing folder; SaveAs asks for it in both its rows, and
        // Save asks because the document has no file.
        fresh.questions.answers = {unreachable};
        try {
            (fresh.session.*c.save)();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(),
                      "Datei " + unreachable.string() + " kann nicht erstellt werden");
        }
        EXPECT_EQ(fresh.engine.Text(), text);
        EXPECT_TRUE(fresh.engine.Modified());
        EXPECT_EQ(fresh.session.File(), c.fileAfter);
        // doc.asm keeps its bytes in every row, including the row where it is the loaded file.
        EXPECT_EQ(files.Read("doc.asm"), "doc\n");
    }
}

// The inode identifies the file behind a path: EnsureSavedSavesOnlyWhatTheFileDoesNotHold compares
// it to tell whether the file was replaced. The result of stat is not checked.
ino_t Inode(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

/// Rewrites `file` in place with `bytes` of the same size and sets its
/// access and modification times back, as `touch -r` of a copy would: only
/// the change time, which no program can set, tells.
void RewriteBehindTheStamp(const fs::path& file, const std::string& bytes) {
    // The new bytes must have the old size, so only the content and the change time differ from
    // before.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(before.st_size));
    // The change time has the file system's coarse clock: wait until it has
    // moved past the file's, as it has between a load and a user's edit.
    const fs::path probe = file.string() + ".probe";
    for (struct stat now{}; now.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                            now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        testing::TTempFolder::WriteFile(probe, "x");
        ::stat(probe.c_str(), &now);
        // A probe time earlier than the file's is treated as equal, so the loop condition stays
        // true.
        if (now.st_ctim.tv_sec < before.st_ctim.tv_sec)
            now.st_ctim = before.st_ctim; // another clock: keep waiting
    }
    fs::remove(probe);
    {
        // in|out opens the file without truncating it, so the same inode is rewritten in place.
        std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Access and modification times go back to the values read before; utimensat cannot set the
    // change time.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // These checks show the file unchanged in inode, size and modification time, so the session
    // must find the change another way.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(DocumentSession, SavingOverAFileAnotherProgramChangedAsksFirst) {
    const std::string question =
        "? Die Datei " + (files.Path() / "doc.asm").string() +
        " wurde seit dem Laden oder Speichern von einem anderen Programm geändert. Wollen Sie "
        "sie trotzdem überschreiben?";
    struct Case {
        const char* what;
        void (*change)(const fs::path& file);
    };
    // Four ways another program can replace the file: a new size, the same size with the times set
    // back, another inode renamed over it, and a folder in its place; each must bring up the
    // overwrite question before Save writes.
    const std::vector<Case> cases = {
        {"another size",
         [](const fs::path& file) { testing::TTempFolder::WriteFile(file, "x\n"); }},
        {"the same size, the times set back",
         [](const fs::path& file) { RewriteBehindTheStamp(file, "othr\n"); }},
        {"another file renamed over it",
         [](const fs::path& file) {
             const fs::path other = file.string() + ".new";
             testing::TTempFolder::WriteFile(other, "mine\n");
             fs::rename(other, file);
         }},
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, because the last row leaves a folder at this path.
        fs::remove_all(files.Path() / "doc.asm");
        files.Write("doc.asm", "mine\n");
        TSessionUnderTest fresh;
        fresh.Load(files.Path() / "doc.asm");
        fresh.Modify();
        c.change(files.Path() / "doc.asm");
        // No refuses the overwrite: Save returns false and the document stays modified.
        fresh.questions.answers = {false};
        EXPECT_FALSE(fresh.session.Save());
        EXPECT_EQ(fresh.questions.asked, std::vector{question});
        EXPECT_TRUE(fresh.engine.Modified());
    }
    // "&Ja" writes; the own save is the known version then, asked no more.
    fs::remove_all(files.Path() / "doc.asm");
    files.Write("doc.asm", "mine\n");
    // Not modified here, yet Save still checks the file and writes it.
    Load("doc.asm");
    RewriteBehindTheStamp(files.Path() / "doc.asm", "othr\n");
    questions.asked.clear();
    questions.answers = {true};
    EXPECT_TRUE(session.Save());
    // The document's text "mine" is written back with the loaded file's line feed.
    EXPECT_EQ(files.Read("doc.asm"), "mine\n");
    EXPECT_TRUE(session.Save());
    // The second Save asked nothing, so the session took its own write as the known version.
    EXPECT_EQ(questions.asked, std::vector{question});
}

TEST_F(DocumentSession, EnsureSavedSavesOnlyWhatTheFileDoesNotHold) {
    questions.answers = {std::nullopt};
    EXPECT_FALSE(session.EnsureSaved()) << "a new document, its name not given";
    questions.answers = {files.Path() / "new.asm"};
    EXPECT_TRUE(session.EnsureSaved());
    // The empty new document becomes a file with no bytes.
    EXPECT_EQ(files.Read("new.asm"), "");

    files.Write("doc.asm", "doc\n");
    Load("doc.asm");
    // Loaded and unmodified, so EnsureSaved has nothing to write and the inode must stay.
    const auto identity = Inode(files.Path() / "doc.asm");
    EXPECT_TRUE(session.EnsureSaved());
    EXPECT_EQ(Inode(files.Path() / "doc.asm"), identity) << "not written again";
    Modify();
    EXPECT_TRUE(session.EnsureSaved());
    EXPECT_EQ(files.Read("doc.asm"), "typeddoc\n");
    // Both dialogs belong to the new document: its cancelled save and its accepted save; doc.asm
    // was saved without one.
    EXPECT_EQ(questions.asked, (std::vector<std::string>{"save beside ", "save beside "}));
}

TEST_F(DocumentSession, ClosingAsksItsOwnQuestionAndStaysWhenTheSaveIsNotDone) {
    // An unmodified document may close without a question.
    EXPECT_TRUE(session.ConfirmDiscard(TDocumentSession::TDiscard::Closing));
    Modify();
    const TState before = State();
    // No allows closing without saving; yes followed by a cancelled save dialog keeps the document
    // open; in both cases the document is left as it was.
    for (const auto& [answers, mayClose] :
         {std::pair{std::deque<TAnswer>{false}, true},
          std::pair{std::deque<TAnswer>{true, std::nullopt}, false}}) {
        questions.answers = answers;
        EXPECT_EQ(session.ConfirmDiscard(TDocumentSession::TDiscard::Closing), mayClose);
        EXPECT_EQ(State(), before);
    }
    questions.answers = {true, files.Path() / "closed.asm"};
    EXPECT_TRUE(session.ConfirmDiscard(TDocumentSession::TDiscard::Closing));
    // Saved as a new document, so the line ends in CR LF.
    EXPECT_EQ(files.Read("closed.asm"), "typed\r\n");
    EXPECT_EQ(questions.asked.front(), "? " + kCloseQuestion);
}

TEST_F(DocumentSession, TheDocumentsFileIsKnownByAnySpelling) {
    files.Write("sub/doc.asm", "doc\n");
    files.Write("other.asm", "");
    fs::create_symlink(files.Path() / "sub/doc.asm", files.Path() / "link.asm");
    Load("sub/doc.asm");
    // Dots in the path and a link to the file both name the same file as the spelling it was
    // loaded by.
    EXPECT_TRUE(session.IsDocumentFile(files.Path() / "sub/../sub/./doc.asm"));
    EXPECT_TRUE(session.IsDocumentFile(files.Path() / "link.asm"));
    EXPECT_FALSE(session.IsDocumentFile(files.Path() / "other.asm"));
    fs::remove(files.Path() / "sub/doc.asm");
    EXPECT_TRUE(session.IsDocumentFile(files.Path() / "sub/doc.asm")) << "gone, still its name";
    // A missing file that was never the document's does not match.
    EXPECT_FALSE(session.IsDocumentFile(files.Path() / "missing.asm"));
    session.New();
    // New drops the file, so not even its old spelling matches.
    EXPECT_FALSE(session.IsDocumentFile(files.Path() / "sub/doc.asm"));
}

} // namespace
} // namespace quorvel
