/*
 * Converts between editor states and a marked-text notation, drives the editor with a small
 * command language, and runs tables of such cases as tests. SetEditorText strips the markers while
 * tracking line and column, then loads the plain text through a temporary file and places the
 * selection. EditorText rebuilds the same notation from the editor, so a case compares equal only
 * when the text, caret and anchor all match.
 */
#include "tests/support/editor_text.h"

#include "editor/core/editor_commands.h"
#include "tests/support/temp_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel::testing {

void SetEditorText(TEditorEngine& editor, std::string_view marked) {
    std::string text;
    TTextPos pos;
    std::optional<TTextPos> caret;
    std::optional<TTextPos> anchor;
    for (const char ch : marked) {
        if (ch == '|') {
            // Markers take no column: the caret and the anchor get the position of the next
            // character, while '~' advances the column without adding text, so "ab~~|" puts the
            // caret at column 4 of a two-character line.
            caret = pos;
        } else if (ch == '^') {
            anchor = pos;
        } else if (ch == '~') {
            ++pos.column;
        } else {
            text += ch;
            if (ch == '\n')
                pos = {pos.line + 1, 0};
            else
                ++pos.column;
        }
    }
    // Loading goes through a file, as the window does it.
    if (!text.empty())
        text += '\n';
    const TTempFile file;
    file.Write(text);
    editor.SetReadOnly(false);
    editor.Lines().LoadFromFile(file.Path());
    const TTextPos at = caret.value_or(TTextPos{});
    editor.SetSelection(anchor.value_or(at), at);
}

std::string EditorText(const TEditorEngine& editor) {
    const TTextPos caret = editor.CaretPos();
    const TTextPos anchor = editor.SelectionAnchor();
    std::string out;
    // At least one line is printed, so an editor with no lines still shows its caret at the start.
    const std::int32_t count = std::max(editor.Lines().Count(), 1);
    for (std::int32_t line = 0; line < count; ++line) {
        if (line > 0)
            out += '\n';
        const std::string_view text = line < editor.Lines().Count() ? editor.Lines()[line] : "";
        const auto width =
            std::max<std::int32_t>(static_cast<std::int32_t>(text.size()),
                                   std::max(caret.line == line ? caret.column : 0,
                                            anchor.line == line ? anchor.column : 0));
        // The loop runs up to width inclusive so that a marker at the line's end is printed;
        // columns past the text print as '~', e.g. a caret at column 4 of "ab" gives "ab~~|".
        for (std::int32_t column = 0; column <= width; ++column) {
            // The anchor is shown only when it differs from the caret, so an empty selection
            // prints just '|'.
            if (anchor != caret && anchor == TTextPos{line, column})
                out += '^';
            if (caret == TTextPos{line, column})
                out += '|';
            if (column < width)
                out += column < static_cast<std::int32_t>(text.size())
                           ? text[static_cast<std::size_t>(column)]
                           : '~';
        }
    }
    return out;
}

namespace {
TEditorCommand CommandByName(std::string_view name) {
    for (int i = 0; i < kEditorCommandCount; ++i)
        if (CommandName(static_cast<TEditorCommand>(i)) == name)
            return static_cast<TEditorCommand>(i);
    throw std::invalid_argument("no command " + std::string(name));
}
} // namespace

void RunCommands(TEditorEngine& editor, std::string_view commands) {
    std::size_t i = 0;
    while (i < commands.size()) {
        if (commands[i] == ' ') {
            ++i;
            continue;
        }
        if (commands[i] == '\'') {
            // A quoted character needs exactly one character between the quotes, so three
            // characters are consumed.
            if (i + 2 >= commands.size() || commands[i + 2] != '\'')
                throw std::invalid_argument("unclosed ' in " + std::string(commands));
            editor.TypeChar(commands[i + 1]);
            i += 3;
            continue;
        }
        if (commands[i] == '"') {
            const std::size_t end = commands.find('"', i + 1);
            // Without its closing quote the text would run on past the end
            // and the reading start over at the beginning, for ever.
            if (end == std::string_view::npos)
                throw std::invalid_argument("unclosed \" in " + std::string(commands));
            editor.TypeText(commands.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // A command name runs to the next blank or to the end of the string.
        std::size_t end = commands.find(' ', i);
        if (end == std::string_view::npos)
            end = commands.size();
        editor.ExecuteCommand(CommandByName(commands.substr(i, end - i)));
        i = end;
    }
}

void RunCases(const std::vector<TEditCase>& cases) {
    for (const TEditCase& c : cases) {
        TEditorEngine editor;
        editor.SetLinesInWindow(3);
        SetEditorText(editor, c.before);
        RunCommands(editor, c.commands);
        EXPECT_EQ(EditorText(editor), c.after) << c.before << "  +  " << c.commands;
    }
}

} // namespace quorvel::testing
