#include "editor/core/editor_engine.h"
#include "editor/core/text_replace.h"
#include "editor/core/text_search.h"
#include "tests/support/editor_text.h"
#include "tests/support/slow_search.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using testing::EditorText;
using testing::SetEditorText;

/// The words of the editor without a highlighter: letters, digits, "_" and
/// the codes from 128 up.
TCharSet Words() {
    return TEditorEngine().WordChars();
}

struct TFindCase {
    std::string text; // "|" marks where the search starts
    std::string pattern;
    bool matchCase;
    bool wholeWords;
    bool backwards;
    std::optional<TTextPos> found;
    bool wrapped = false;
};

TEST(TextSearch, FindsTheNextMatchEitherWayAndWrapsRound) {
    constexpr std::nullopt_t none = std::nullopt;
    const std::vector<TFindCase> cases = {
        // Case.
        {"|LDI r16\nldi r17", "ldi", false, false, false, TTextPos{0, 0}},
        {"|LDI r16\nldi r17", "ldi", true, false, false, TTextPos{1, 0}},
        {"|LDI r16\nldi r17", "lDi", true, false, false, none},
        // Whole words: neither neighbour is a word character.
        {"|ldir ldi", "ldi", false, true, false, TTextPos{0, 5}},
        {"|ldir ldi", "ldi", false, false, false, TTextPos{0, 0}},
        {"|x_ldi ldi_ r16", "ldi", false, true, false, none},
        {"|(ldi)", "ldi", false, true, false, TTextPos{0, 1}},
        // From the caret on; at the end the search goes on at the start.
        {"ab x\n|ab", "ab", false, false, false, TTextPos{1, 0}},
        {"ab x\nc|d ab", "ab", false, false, false, TTextPos{1, 3}},
        {"ab x\ncd| ab", "ab", false, false, false, TTextPos{1, 3}},
        {"ab x\ncd a|b", "ab", false, false, false, TTextPos{0, 0}, true},
        // Backwards: the last match that starts before the caret.
        {"ab ab ab|", "ab", false, false, true, TTextPos{0, 6}},
        {"ab ab |ab", "ab", false, false, true, TTextPos{0, 3}},
        {"ab\nx|y", "ab", false, false, true, TTextPos{0, 0}},
        {"|ab ab\nab", "ab", false, false, true, TTextPos{1, 0}, true},
        {"x ab\n|y", "ab", false, true, true, TTextPos{0, 2}},
        // No match at all, either way.
        {"|abc\ndef", "xyz", false, false, false, none},
        {"abc\nd|ef", "xyz", false, false, true, none},
        {"a|b\nc", "bc", false, false, false, none}, // matches never span lines
        // A match at the very end of the last line.
        {"|x\ny abc", "abc", false, false, false, TTextPos{1, 2}},
        {"|x\ny abc", "abc", false, true, false, TTextPos{1, 2}},
        {"x\ny abc|", "abc", false, false, true, TTextPos{1, 2}},
        {"|x\n" + std::string(70, '.') + "needle", "NEEDLE", false, false, false, TTextPos{1, 70}},
        // 8-bit characters: letters of code page 1252 in both cases.
        {"|Gr\xF6\xDF"
         "e\ngr\xD6\xDF"
         "e",
         "GR\xD6\xDF"
         "E",
         false, false, false, TTextPos{0, 0}},
        {"|Gr\xF6\xDF"
         "e\ngr\xD6\xDF"
         "e",
         "gr\xD6\xDF"
         "e",
         true, false, false, TTextPos{1, 0}},
        {"|x \x8A"
         "a",
         "\x9A"
         "A",
         false, false, false, TTextPos{0, 2}},
        {"|\xFF"
         "x \x9F",
         "\x9F", false, true, false, TTextPos{0, 3}},
        {"|a\xE4"
         "b b",
         "b", false, true, false, TTextPos{0, 4}},
    };
    for (const TFindCase& c : cases) {
        TEditorEngine editor;
        SetEditorText(editor, c.text);
        const TTextSearch search(c.pattern, {c.matchCase, c.wholeWords}, Words());
        const std::optional<TFoundMatch> found =
            search.FindWrapping(editor.Document(), editor.CaretPos(), c.backwards);
        SCOPED_TRACE(c.text + "  /  " + c.pattern);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            EXPECT_EQ(found->start, *c.found);
            EXPECT_EQ(found->wrapped, c.wrapped);
        }
    }
}

TEST(TextSearch, ReadsEditedLinesAndNeverTheTextOfDeletedOnes) {
    // Loaded lines are read as one stretch of memory; lines edited or
    // deleted since must not leave their old bytes in that stretch.
    const testing::TTempFile file;
    file.Write("first\nalpha\nfoo\nbeta\nfoo\ngamma foo\nlast\n");
    TDocument document;
    document.LoadFromFile(file.Path());
    document.DeleteLines(2, 1); // its bytes stay loaded between alpha and beta
    document.SetLine(5, "lastfoo");

    const TTextSearch foo("foo", {}, Words());
    EXPECT_EQ(foo.CountMatches(document), 3);
    EXPECT_EQ(foo.FindForward(document, {0, 0}), (TTextPos{3, 0}));
    EXPECT_EQ(foo.FindBackward(document, {5, 0}), (TTextPos{4, 6}));
    EXPECT_EQ(TTextSearch("lastfoo", {}, Words()).FindForward(document, {0, 0}), (TTextPos{5, 0}));
}

TEST(TextSearch, CountsMatchesWithoutOverlapAcrossLongRuns) {
    // Long enough for the sixteen-byte steps and their tails, in many lines.
    std::string text = "|";
    for (int i = 0; i < 3000; ++i)
        text += std::string(static_cast<std::size_t>(i % 37), ' ') + "; aaaa;\n";
    TEditorEngine editor;
    SetEditorText(editor, text);
    EXPECT_EQ(TTextSearch("; ", {}, Words()).CountMatches(editor.Document()), 3000);
    EXPECT_EQ(TTextSearch("aa", {}, Words()).CountMatches(editor.Document()), 6000);
    EXPECT_EQ(TTextSearch(";", {}, Words()).CountMatches(editor.Document()), 6000);
    EXPECT_EQ(TTextSearch("AAAA", {true, false}, Words()).CountMatches(editor.Document()), 0);
}

TEST(TextSearch, AgreesWithTheSlowWayOnRandomTextsAndEdits) {
    // Few letters, both cases, 8-bit letters and line breaks of every kind,
    // so that matches are frequent and runs of loaded lines are cut often.
    const std::string letters = "aAbB \xE4\xC4\x8A\x9A_";
    std::mt19937 random(20261217);
    const auto pick = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    for (int round = 0; round < 200; ++round) {
        std::string file;
        const std::size_t lines = 1 + pick(60);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t length = pick(50);
            for (std::size_t i = 0; i < length; ++i)
                file += letters[pick(letters.size())];
            file += std::array<const char*, 3>{"\n", "\r\n", "\r"}[pick(3)];
        }
        const testing::TTempFile temp;
        temp.Write(file);
        TDocument document;
        document.LoadFromFile(temp.Path());
        // Some lines deleted (their bytes stay loaded) or given a text of their own.
        for (int edit = 0; edit < 4 && document.Count() > 1; ++edit) {
            const auto line =
                static_cast<std::int32_t>(pick(static_cast<std::size_t>(document.Count())));
            if (pick(2) == 0)
                document.DeleteLines(line, 1);
            else
                document.SetLine(line, std::string(document.Line(line)) + "ab");
        }
        std::string pattern;
        for (std::size_t i = 0, length = 1 + pick(3); i < length; ++i)
            pattern +=
                letters[pick(letters.size() - 1)]; // no "_" that would be a word char on its own
        const TSearchOptions options{pick(2) == 0, pick(2) == 0};
        const TTextSearch search(pattern, options, Words());
        const std::vector<TTextPos> expected =
            testing::SlowMatches(document, pattern, options, Words());
        std::vector<TTextPos> found;
        search.ForEachMatch(document, [&](TTextPos start) { found.push_back(start); });
        ASSERT_EQ(found, expected) << "round " << round;
        const std::optional<TTextPos> first = search.FindForward(document, {0, 0});
        ASSERT_EQ(first, expected.empty() ? std::nullopt : std::optional(expected.front()));
    }
}

TEST(TextSearch, RepetitiveTextsAgreeWithTheSlowWayBothWays) {
    // Long lines of nearly one letter, and patterns made of it, put a
    // candidate at nearly every place: the search must stop comparing
    // candidates in full, go on byte by byte, and still find what a plain
    // comparison at each place finds, forwards, backwards and overlapping.
    std::mt19937 random(20261218);
    const auto pick = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    const auto letter = [&] { return pick(40) == 0 ? "bA _"[pick(4)] : 'a'; };
    for (int round = 0; round < 80; ++round) {
        std::string file;
        for (std::size_t line = 0, lines = 1 + pick(4); line < lines; ++line) {
            for (std::size_t i = 0, length = pick(4000); i < length; ++i)
                file += letter();
            file += '\n';
        }
        std::string pattern;
        if (pick(3) == 0) {
            for (std::size_t i = 0, period = 1 + pick(3), length = 1 + pick(30); i < length; ++i)
                pattern += "aab"[i % period];
        } else {
            for (std::size_t i = 0, length = 1 + pick(60); i < length; ++i)
                pattern += letter();
        }
        const testing::TTempFile temp;
        temp.Write(file);
        TDocument document;
        document.LoadFromFile(temp.Path());
        const TSearchOptions options{pick(2) == 0, pick(2) == 0};
        const TTextSearch search(pattern, options, Words());
        SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern);

        std::vector<TTextPos> found;
        search.ForEachMatch(document, [&](TTextPos start) { found.push_back(start); });
        ASSERT_EQ(found, testing::SlowMatches(document, pattern, options, Words()));

        // From a few places either way: the nearest place where the pattern
        // stands, overlapping ones too.
        std::vector<TTextPos> places;
        for (std::int32_t l = 0; l < document.Count(); ++l)
            for (std::int32_t c = 0; c < static_cast<std::int32_t>(document.Line(l).size()); ++c)
                if (search.MatchesAt(document.Line(l), c))
                    places.push_back({l, c});
        for (int probe = 0; probe < 8; ++probe) {
            const auto line =
                static_cast<std::int32_t>(pick(static_cast<std::size_t>(document.Count())));
            const auto column = static_cast<std::int32_t>(pick(document.Line(line).size() + 1));
            const auto after =
                std::lower_bound(places.begin(), places.end(), TTextPos{line, column});
            const std::optional<TTextPos> next =
                after == places.end() ? std::nullopt : std::optional(*after);
            const std::optional<TTextPos> previous =
                after == places.begin() ? std::nullopt : std::optional(*std::prev(after));
            ASSERT_EQ(search.FindForward(document, {line, column}), next);
            ASSERT_EQ(search.FindBackward(document, {line, column}), previous);
        }
    }
}

TEST(TextSearch, RefusesEmptyTextsAndLineBreaks) {
    EXPECT_TRUE(TTextSearch::IsSearchable("ldi r16"));
    for (const std::string& text :
         {std::string(), std::string("a\nb"), std::string("a\r"), std::string("a\0b", 3)})
        EXPECT_FALSE(TTextSearch::IsSearchable(text)) << text;
}

TEST(ReplaceAll, ReplacesEveryMatchAsOneUndoStep) {
    TEditorEngine editor;
    SetEditorText(editor, "r16 r16x\nmov r16,R16\nno|ne\nr16");
    const TTextSearch search("r16", {true, true}, Words());
    EXPECT_EQ(ReplaceAll(editor, search, "r17").count, 3);
    EXPECT_EQ(EditorText(editor), "r17 r16x\nmov r17,R16\nno|ne\nr17");
    EXPECT_TRUE(editor.Modified());
    editor.Undo();
    EXPECT_EQ(EditorText(editor), "r16 r16x\nmov r16,R16\nno|ne\nr16");
    EXPECT_FALSE(editor.Modified());
    editor.Redo();
    EXPECT_EQ(EditorText(editor), "r17 r16x\nmov r17,R16\nno|ne\nr17");

    // Shorter, longer and empty replacements, several in one line; the
    // caret keeps its column.
    for (const auto& [replacement, after] :
         std::vector<std::pair<std::string, std::string>>{{"", "x~~~~|"}, {"abcd", "abcdx|abcd"}}) {
        SetEditorText(editor, "abxab|");
        EXPECT_EQ(ReplaceAll(editor, TTextSearch("ab", {}, Words()), replacement).count, 2);
        EXPECT_EQ(EditorText(editor), after);
    }
}

TEST(ReplaceAll, MorePlacesThanTheUndoHistoryHoldsStillUndoAtOnce) {
    std::string text = "|";
    for (int i = 0; i < 3000; ++i)
        text += "ldi r16, " + std::to_string(i) + "\n";
    TEditorEngine editor;
    SetEditorText(editor, text);
    const std::string before = EditorText(editor);
    EXPECT_EQ(ReplaceAll(editor, TTextSearch("r16", {}, Words()), "r17").count, 3000);
    EXPECT_EQ(editor.Lines()[2999], "ldi r17, 2999");
    editor.Undo();
    EXPECT_EQ(EditorText(editor), before);
    EXPECT_FALSE(editor.Modified());
}

TEST(ReplaceAll, ChangesNothingWhileReadOnly) {
    TEditorEngine editor;
    SetEditorText(editor, "|ab ab");
    editor.SetReadOnly(true);
    EXPECT_EQ(ReplaceAll(editor, TTextSearch("ab", {}, Words()), "x").count, 0);
    EXPECT_EQ(EditorText(editor), "|ab ab");
    EXPECT_FALSE(editor.Modified());
}

TEST(ReplaceSelectedMatch, ReplacesOnlyASelectionThatIsAMatch) {
    const struct {
        const char* before;
        bool replaced;
        const char* after;
    } cases[] = {
        {"x ^LDI| y", true, "x mov| y"},   {"x |LDI^ y", true, "x mov| y"},
        {"x ^LD|I y", false, "x ^LD|I y"}, {"x^ LDI| y", false, "x^ LDI| y"},
        {"x LDI| y", false, "x LDI| y"},   {"^ldi\n|", false, "^ldi\n|"},
    };
    const TTextSearch search("ldi", {}, Words());
    for (const auto& c : cases) {
        TEditorEngine editor;
        SetEditorText(editor, c.before);
        EXPECT_EQ(ReplaceSelectedMatch(editor, search, "mov"), c.replaced) << c.before;
        EXPECT_EQ(EditorText(editor), c.after);
        if (c.replaced) {
            editor.Undo();
            EXPECT_EQ(EditorText(editor), c.before);
        }
    }
}

} // namespace
} // namespace quorvel
