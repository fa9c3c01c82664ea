#pragma once

#include "editor_engine.h"
#include "text_search.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace quorvel {

/// The most bytes "Alle ersetzen" may add to the text in one go. The new
/// lines are built beside the old ones, which the undo history keeps: a
/// replacement that adds gigabytes would exhaust the memory before it showed
/// anything, and no assembler source needs half a gigabyte more at once.
inline constexpr std::uint64_t kMostReplaceGrowth = std::uint64_t{512} << 20;

/// Hears how far a long replacement has come (the share of the document's
/// lines passed, 0 to 1); returning false stops it.
using TReplaceProgress = std::function<bool(double passed)>;

/// How often a replacement reports its progress: after this many places.
inline constexpr std::int64_t kPlacesPerProgress = 16384;

struct TReplaceResult {
    enum class TOutcome {
        Replaced,
        /// Refused before anything was built: the text would grow by more
        /// than kMostReplaceGrowth.
        TooLarge,
        /// Stopped through the progress; the text is as it was.
        Cancelled,
        /// The new lines did not fit into memory; the text is as it was.
        OutOfMemory,
    };
    TOutcome outcome = TOutcome::Replaced;
    /// The places replaced.
    std::int64_t count = 0;
};

/// Replaces every match of `search` by `replacement` (without line breaks)
/// as one change, undone in one step; the caret and selection stay. Nothing
/// is replaced while the editor is read-only, and nothing at all unless
/// every place is: the text stays as it was when the replacement is refused,
/// stopped or runs out of memory.
TReplaceResult ReplaceAll(TEditorEngine& editor, const TTextSearch& search,
                          std::string_view replacement, const TReplaceProgress& progress = {});

/// When the selection is exactly a match of `search`, replaces it by
/// `replacement` as one change and puts the caret behind the new text.
/// Returns whether it did.
bool ReplaceSelectedMatch(TEditorEngine& editor, const TTextSearch& search,
                          std::string_view replacement);

} // namespace quorvel
