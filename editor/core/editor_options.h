#pragma once

#include <cstdint>

namespace quorvel {

/// The editor's behaviour switches; the defaults are the ones this editor ships with.
struct TEditorOptions {
    bool autoIndent = true;
    bool groupUndo = true;
    bool caretPastEndOfLine = true;
    bool smartTabDelete = true;
    bool smartTabs = true;
    bool tabsToSpaces = true;
    bool trimTrailingSpaces = true;
    std::int32_t tabWidth = 8;
    /// How far right the caret may go past the end of a line.
    std::int32_t maxLineWidth = 1024;
};

} // namespace quorvel
