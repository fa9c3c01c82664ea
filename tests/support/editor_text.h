#pragma once

#include "editor/core/editor_engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

/// Editing states written as text: lines separated by LF, "|" the caret and
/// "^" the selection anchor (absent: no selection). A caret past the end of
/// its line is shown by "~" for each blank column in front of it.
///
/// Puts the text and the markers into `editor` (read-only off; the undo
/// history and modified flag as after loading).
void SetEditorText(TEditorEngine& editor, std::string_view marked);

/// The editor's text with the markers.
std::string EditorText(const TEditorEngine& editor);

/// Runs commands given by name, separated by blanks; "'x'" types x and
/// "\"text\"" types the text. Throws std::invalid_argument, which fails the
/// test, for an unknown name or a quote that is not closed.
void RunCommands(TEditorEngine& editor, std::string_view commands);

/// One table row: the marked text before, the commands, the marked text after.
struct TEditCase {
    const char* before;
    const char* commands;
    const char* after;
};

/// Runs each case in a fresh editor of three lines in the window.
void RunCases(const std::vector<TEditCase>& cases);

} // namespace quorvel::testing
