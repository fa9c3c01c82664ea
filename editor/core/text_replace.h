#pragma once

#include "editor_engine.h"
#include "text_search.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

/// Replaces every match of `search` by `replacement` (without line breaks)
/// as one change, undone in one step; the caret and selection stay. Returns
/// the number of places replaced; none while the editor is read-only.
std::int64_t ReplaceAll(TEditorEngine& editor, const TTextSearch& search,
                        std::string_view replacement);

/// When the selection is exactly a match of `search`, replaces it by
/// `replacement` as one change and puts the caret behind the new text.
/// Returns whether it did.
bool ReplaceSelectedMatch(TEditorEngine& editor, const TTextSearch& search,
                          std::string_view replacement);

} // namespace quorvel
