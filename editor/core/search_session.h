#pragma once

#include "text_replace.h"
#include "text_search.h"

#include <string>

namespace quorvel {

class TEditorEngine;

/// What a search command asks for: the text, how it matches, and what
/// replaces it (code page 1252, as the document).
struct TSearchRequest {
    std::string text;
    TSearchOptions options;
    std::string replacement;
};

/// What the last command has to say, in German (UTF-8); empty when nothing.
struct TSearchMessage {
    std::string text;
    /// Whether the user must see it even where no dialog shows it (a refusal,
    /// nothing found); the others (wrapped round, places replaced) only
    /// matter beside the search they belong to.
    bool urgent = false;
};

/// The search of one editor, apart from any window: the request that was
/// searched last, the commands that find and replace with it, and what the
/// last command says. The "Suchen" dialog shows it; Shift+F3 searches again
/// with it when no dialog is shown.
class TSearchSession {
public:
    explicit TSearchSession(TEditorEngine& editor) : editor_(editor) {}

    /// The text to search when the search is opened: the selection when it
    /// lies within one line, otherwise the last search text.
    std::string OfferedText() const;
    /// Whether the replacing commands can change the text.
    bool CanReplace() const;

    /// Selects the next match of `request` from the selection in the given
    /// direction, going round the document's end. An empty text does nothing;
    /// a text that cannot be searched is refused with a message.
    void Find(const TSearchRequest& request, bool backwards);
    /// The same with the last request.
    void FindAgain(bool backwards);
    /// Replaces the selection when it is a match, then finds the next one.
    void ReplaceNext(const TSearchRequest& request, bool backwards);
    /// Replaces every match as one change and says how many; `progress`
    /// hears of long replacements and can stop them.
    void ReplaceAll(const TSearchRequest& request, const TReplaceProgress& progress = {});

    const TSearchMessage& Message() const { return message_; }

private:
    /// Takes `request` as the last one when both its texts can be used;
    /// otherwise says why not.
    bool Adopt(const TSearchRequest& request, bool withReplacement);
    TTextSearch Search() const;
    void Say(std::string text, bool urgent);

    TEditorEngine& editor_;
    /// The request last searched for; its text is empty before the first.
    TSearchRequest last_;
    TSearchMessage message_;
};

} // namespace quorvel
