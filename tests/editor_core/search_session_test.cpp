// The search session that the "Suchen" dialog shows and Shift+F3 uses,
// without a window: requests, messages, and "Alle ersetzen" refused, stopped
// and done.
#include "editor/core/editor_engine.h"
#include "editor/core/search_session.h"
#include "tests/support/editor_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::SetEditorText;

TSearchRequest Request(std::string text, std::string replacement = {},
                       TSearchOptions options = {}) {
    return {std::move(text), options, std::move(replacement)};
}

/// `lines` lines of "x;" and the caret at the start.
std::string ManyLines(int lines) {
    std::string text = "|";
    for (int i = 0; i < lines; ++i)
        text += "x;\n";
    return text;
}

TEST(SearchSession, FindsWithTheLastRequestAndSaysWhereItWentRound) {
    TEditorEngine editor;
    SetEditorText(editor, "ab |x\nab");
    TSearchSession session(editor);
    session.Find(Request("ab"), false);
    EXPECT_EQ(EditorText(editor), "ab x\n^ab|");
    EXPECT_EQ(session.Message().text, "");

    // Again with the last request, as Shift+F3 does with no dialog shown.
    session.FindAgain(false);
    EXPECT_EQ(EditorText(editor), "^ab| x\nab");
    EXPECT_EQ(session.Message().text, "Suche am Anfang fortgesetzt.");
    EXPECT_FALSE(session.Message().urgent);
    session.FindAgain(true);
    EXPECT_EQ(EditorText(editor), "ab x\n|ab^");
    EXPECT_EQ(session.Message().text, "Suche am Ende fortgesetzt.");

    // A refused text is not taken: the last request stays, nothing moves.
    session.Find(Request("a\nb"), false);
    EXPECT_TRUE(session.Message().urgent);
    EXPECT_NE(session.Message().text.find("Zeilenumbruch"), std::string::npos);
    EXPECT_EQ(EditorText(editor), "ab x\n|ab^");
    session.FindAgain(true);
    EXPECT_EQ(EditorText(editor), "|ab^ x\nab");

    session.Find(Request("zz"), false);
    EXPECT_EQ(session.Message().text, "„zz“ wurde nicht gefunden.");
    EXPECT_TRUE(session.Message().urgent);
}

TEST(SearchSession, QuotesAShortenedTextAndOffersTheSelectionOfOneLine) {
    TEditorEngine editor;
    SetEditorText(editor, "mov ^r16|, r1\nx");
    TSearchSession session(editor);
    EXPECT_EQ(session.OfferedText(), "r16");

    // Only 40 characters of a long text are quoted; code page 1252 text
    // comes out as UTF-8.
    session.Find(Request(std::string(16001, 'a') + "\xE4"), false);
    EXPECT_EQ(session.Message().text, "„" + std::string(39, 'a') + "…“ wurde nicht gefunden.");
    session.Find(Request("\xE4\x80"), false);
    EXPECT_EQ(session.Message().text, "„ä€“ wurde nicht gefunden.");

    // A selection over two lines offers the last search text.
    SetEditorText(editor, "mov ^r16, r1\nx|");
    EXPECT_EQ(session.OfferedText(), "\xE4\x80");
}

TEST(SearchSession, ReplacesOnlyInExpertenModusAndSaysHowMany) {
    TEditorEngine editor;
    SetEditorText(editor, "|r16 r16\nmov r16, r1");
    editor.SetReadOnly(true);
    TSearchSession session(editor);
    EXPECT_FALSE(session.CanReplace());
    session.ReplaceAll(Request("r16", "r17"));
    EXPECT_EQ(EditorText(editor), "|r16 r16\nmov r16, r1");

    editor.SetReadOnly(false);
    session.ReplaceNext(Request("r16", "r17"), false); // no match selected: only finds
    EXPECT_EQ(EditorText(editor), "^r16| r16\nmov r16, r1");
    session.ReplaceNext(Request("r16", "r17"), false);
    EXPECT_EQ(EditorText(editor), "r17 ^r16|\nmov r16, r1");
    session.ReplaceAll(Request("r16", "r17"));
    EXPECT_EQ(session.Message().text, "2 Stellen ersetzt.");
    EXPECT_EQ(EditorText(editor), "r17 ^r17|\nmov r17, r1");

    // A replacement with a line break changes nothing.
    session.ReplaceAll(Request("r17", "a\nb"));
    EXPECT_TRUE(session.Message().urgent);
    EXPECT_EQ(EditorText(editor), "r17 ^r17|\nmov r17, r1");
}

TEST(SearchSession, RefusesAReplacementThatWouldGrowTheTextTooMuch) {
    // 20,000 places of 30,000 bytes each: 600 MB more, refused from counting
    // alone, before a byte is built.
    TEditorEngine editor;
    SetEditorText(editor, ManyLines(20000));
    const std::string before = EditorText(editor);
    TSearchSession session(editor);
    session.ReplaceAll(Request("x", std::string(30000, 'y')));
    EXPECT_EQ(session.Message().text, "Alle ersetzen würde den Text um mehr als 512 MB "
                                      "vergrößern; so viel wird nicht auf einmal ersetzt. Der "
                                      "Text bleibt, wie er war.");
    EXPECT_TRUE(session.Message().urgent);
    EXPECT_EQ(EditorText(editor), before);
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
}

TEST(SearchSession, ALongReplacementReportsProgressAndCanBeStopped) {
    TEditorEngine editor;
    const int lines = 3 * static_cast<int>(kPlacesPerProgress);
    SetEditorText(editor, ManyLines(lines));
    const std::string before = EditorText(editor);
    TSearchSession session(editor);

    std::vector<double> reports;
    session.ReplaceAll(Request(";", ","), [&](double passed) {
        reports.push_back(passed);
        return reports.size() < 2;
    });
    EXPECT_EQ(session.Message().text, "Abgebrochen: nichts wurde ersetzt.");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_GT(reports[1], reports[0]);
    EXPECT_EQ(EditorText(editor), before);
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());

    // Let through, it is one step to undo.
    session.ReplaceAll(Request(";", ","), [](double) { return true; });
    EXPECT_EQ(session.Message().text, std::to_string(lines) + " Stellen ersetzt.");
    EXPECT_EQ(editor.Lines()[lines - 1], "x,");
    editor.Undo();
    EXPECT_EQ(EditorText(editor), before);
}

} // namespace
} // namespace quorvel
