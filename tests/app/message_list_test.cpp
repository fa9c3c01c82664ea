// The message list without a window: each source replaces only its own rows,
// rows keep their ids, rows without a line show none and get no mark, and
// the gutter marks follow the list and the document's file.
#include "app/document_questions.h"
#include "app/document_session.h"
#include "app/message_list.h"
#include "app/message_marks.h"
#include "editor/core/editor_commands.h"
#include "editor/core/editor_engine.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

/// Answers no question: these tests load files that are not modified.
class TNoQuestions final : public TDocumentQuestions {
public:
    bool Confirm(const QString&) override { return false; }
    std::optional<fs::path> AskOpenFile() override { return std::nullopt; }
    std::optional<fs::path> AskSaveFile(const fs::path&) override { return std::nullopt; }
};

TEST(MessageList, EachSourceReplacesItsOwnRowsAndRowsKeepTheirIds) {
    TMessageList list;
    list.SetMessages(TMessageSource::Assembler, {{TMessageKind::Error, "/p/a.asm", 3, "first"},
                                                 {TMessageKind::Warning, "", 0, "no place"}});
    ASSERT_EQ(list.rowCount(), 2);
    const int first = list.Rows()[0].id;
    EXPECT_EQ(list.Find(first)->message.text, QStringLiteral("first"));
    const auto shown = [&list](int row, int column, int role = Qt::DisplayRole) {
        return list.index(row, column).data(role).toString();
    };
    EXPECT_EQ(shown(0, TMessageList::kKind), QStringLiteral("Fehler"));
    EXPECT_EQ(shown(0, TMessageList::kFile), QStringLiteral("a.asm"));
    EXPECT_EQ(shown(0, TMessageList::kFile, Qt::ToolTipRole), QStringLiteral("/p/a.asm"));
    EXPECT_EQ(shown(0, TMessageList::kLine), QStringLiteral("3"));
    EXPECT_EQ(shown(1, TMessageList::kKind), QStringLiteral("Warnung"));
    EXPECT_EQ(shown(1, TMessageList::kLine), QString()) << "a row without a line";
    EXPECT_EQ(list.index(1, TMessageList::kText).data(TMessageList::kIdRole).toInt(),
              list.Rows()[1].id);

    list.SetMessages(TMessageSource::Assembler, {{TMessageKind::Error, "/p/a.asm", 4, "again"}});
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.Find(first), nullptr) << "a replaced row is gone for good";
    EXPECT_GT(list.Rows()[0].id, first) << "ids are never given twice";
    list.SetMessages(TMessageSource::Assembler, {});
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(MessageMarks, MarkTheDocumentsRowsAndFollowTheirLines) {
    testing::TTempFolder files;
    const fs::path document = files.Write("main.asm", "a\nb\nc\nd\n");
    const fs::path other = files.Write("other.inc", "x\n");
    TEditorEngine engine;
    TNoQuestions questions;
    TDocumentSession session(engine, questions);
    TMessageList list;
    const TMessageMarks marks(list, session, engine);
    session.OpenFile(document);

    list.SetMessages(TMessageSource::Assembler,
                     {{TMessageKind::Error, document, 2, "here"},
                      {TMessageKind::Warning, other, 1, "elsewhere"},
                      {TMessageKind::Warning, document, 0, "no line"},
                      {TMessageKind::Warning, document, 9, "past the end"},
                      {TMessageKind::Warning, files.Path() / "./main.asm", 4, "spelled"}});
    const auto& all = engine.LineMarks().All();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].line, 1);
    EXPECT_EQ(all[0].kind, TLineMarkKind::Error);
    EXPECT_EQ(all[0].text, "Fehler: here");
    EXPECT_EQ(all[1].text, "Warnung: spelled");
    const int here = list.Rows()[0].id;
    EXPECT_EQ(all[0].tag, here);

    // An edit moves the mark; the row goes where the mark is.
    engine.SetSelection({0, 0}, {0, 0});
    engine.ExecuteCommand(TEditorCommand::ecLineBreak);
    EXPECT_EQ(marks.LineOf(here), 2);
    EXPECT_EQ(marks.LineOf(list.Rows()[1].id), 0) << "no mark: the line the message named";

    // Another file loaded: no marks; the document's file again: marks at
    // the lines the messages named.
    session.OpenFile(other);
    EXPECT_EQ(engine.LineMarks().All().size(), 1U);
    EXPECT_EQ(engine.LineMarks().All()[0].text, "Warnung: elsewhere");
    session.OpenFile(document);
    EXPECT_EQ(marks.LineOf(here), 1);
}

} // namespace
} // namespace quorvel
