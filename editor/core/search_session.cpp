/*
 * Runs the find and replace commands of one editor against its selection, and keeps the last
 * accepted request and the last message. Each command passes its request through Adopt, which
 * refuses empty or unsearchable text. Finding then goes through FindAgain with the adopted
 * request, and results are left for the caller in the message.
 */
#include "search_session.h"

#include "code_page_1252.h"
#include "editor_engine.h"
#include "message_excerpt.h"

#include <optional>
#include <utility>

namespace quorvel {

namespace {

constexpr const char* kLineBreakRefused = "Der Text darf keinen Zeilenumbruch enthalten: Treffer "
                                          "reichen nie über eine Zeile hinaus.";

// Passes the text through MessageExcerpt and converts it from code page 1252 to UTF-8, since
// messages are UTF-8, then encloses it in German quotation marks.
std::string Quoted(std::string_view text) {
    return "„" + Cp1252ToUtf8(MessageExcerpt(text)) + "“";
}

} // namespace

std::string TSearchSession::OfferedText() const {
    const TTextPos begin = editor_.BlockBegin();
    const TTextPos end = editor_.BlockEnd();
    // A selection over several lines can never be a match, since matches stay within one line, so
    // the last text is offered instead.
    if (editor_.SelAvail() && begin.line == end.line)
        return editor_.SelText();
    return last_.text;
}

bool TSearchSession::CanReplace() const {
    return !editor_.ReadOnly();
}

bool TSearchSession::Adopt(const TSearchRequest& request, bool withReplacement) {
    if (request.text.empty())
        return false;
    // An empty replacement is not checked, and the replacement is checked only for the replacing
    // commands.
    if (!TTextSearch::IsSearchable(request.text) ||
        (withReplacement && !request.replacement.empty() &&
         !TTextSearch::IsSearchable(request.replacement))) {
        Say(kLineBreakRefused, true);
        return false;
    }
    last_ = request;
    return true;
}

TTextSearch TSearchSession::Search() const {
    return TTextSearch(last_.text, last_.options, editor_.WordChars());
}

void TSearchSession::Find(const TSearchRequest& request, bool backwards) {
    if (Adopt(request, false))
        FindAgain(backwards);
}

void TSearchSession::FindAgain(bool backwards) {
    if (last_.text.empty())
        return;
    const TTextSearch search = Search();
    // Forwards, the search starts behind the selection, so a selected match is not found again.
    // Backwards, it starts at the selection's start.
    const TTextPos from = backwards ? editor_.BlockBegin() : editor_.BlockEnd();
    const std::optional<TFoundMatch> found =
        search.FindWrapping(editor_.Document(), from, backwards);
    if (!found) {
        Say(Quoted(last_.text) + " wurde nicht gefunden.", true);
        return;
    }
    // The match ends Length bytes further on the same line, since no match spans a line break.
    const TTextPos end{found->start.line, found->start.column + search.Length()};
    // A match is a run of characters, whatever block the user chose before.
    editor_.SetSelectionMode(TSelectionMode::smNormal);
    // Backwards the caret stands at the match's start, where the next search begins.
    if (backwards)
        editor_.SetSelection(end, found->start);
    else
        editor_.SetSelection(found->start, end);
    // A find that did not wrap clears the message, so an older one does not linger.
    if (!found->wrapped)
        Say({}, false);
    else if (backwards)
        Say("Suche am Ende fortgesetzt.", false);
    else
        Say("Suche am Anfang fortgesetzt.", false);
}

void TSearchSession::ReplaceNext(const TSearchRequest& request, bool backwards) {
    if (!CanReplace() || !Adopt(request, true))
        return;
    // Search() is built from the request just adopted, so the selection is judged against the new
    // text and options.
    ReplaceSelectedMatch(editor_, Search(), last_.replacement);
    FindAgain(backwards);
}

void TSearchSession::ReplaceAll(const TSearchRequest& request, const TReplaceProgress& progress) {
    if (!CanReplace() || !Adopt(request, true))
        return;
    const TReplaceResult result =
        quorvel::ReplaceAll(editor_, Search(), last_.replacement, progress);
    using TOutcome = TReplaceResult::TOutcome;
    switch (result.outcome) {
    case TOutcome::Replaced:
        Say(std::to_string(result.count) + " Stellen ersetzt.", false);
        break;
    case TOutcome::TooLarge:
        // Shifting right by 20 gives whole megabytes, rounded down: a limit of 10 MiB plus one
        // byte shows as 10.
        Say("Alle ersetzen würde den Text um mehr als " + std::to_string(kMostReplaceGrowth >> 20) +
                " MB vergrößern; so viel wird nicht auf einmal ersetzt. Der Text bleibt, wie er "
                "war.",
            true);
        break;
    case TOutcome::Cancelled:
        Say("Abgebrochen: nichts wurde ersetzt.", false);
        break;
    case TOutcome::OutOfMemory:
        Say("Für Alle ersetzen reicht der Speicher nicht. Der Text bleibt, wie er war.", true);
        break;
    }
}

void TSearchSession::Say(std::string text, bool urgent) {
    message_ = {std::move(text), urgent};
}

} // namespace quorvel
