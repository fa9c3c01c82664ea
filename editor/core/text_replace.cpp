#include "text_replace.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

/// Whether the replacement would add more than kMostReplaceGrowth bytes;
/// counts the places only as far as needed to know.
bool GrowsTooMuch(const TDocument& document, const TTextSearch& search,
                  std::string_view replacement) {
    const auto length = static_cast<std::size_t>(search.Length());
    if (replacement.size() <= length)
        return false;
    const std::uint64_t growthPerPlace = replacement.size() - length;
    const std::uint64_t mostPlaces = kMostReplaceGrowth / growthPerPlace;
    std::uint64_t places = 0;
    search.VisitMatches(document, {}, [&](TTextPos) { return ++places <= mostPlaces; });
    return places > mostPlaces;
}

} // namespace

TReplaceResult ReplaceAll(TEditorEngine& editor, const TTextSearch& search,
                          std::string_view replacement, const TReplaceProgress& progress) {
    using TOutcome = TReplaceResult::TOutcome;
    if (editor.ReadOnly())
        return {};
    const TDocument& document = editor.Document();
    if (GrowsTooMuch(document, search, replacement))
        return {TOutcome::TooLarge, 0};
    const auto length = static_cast<std::size_t>(search.Length());
    // Only the lines with a match get a new text; each is built from its
    // pieces between the matches as the walk passes through it.
    std::vector<TLineText> texts;
    std::size_t copied = 0; // how much of the current line is in its new text
    const auto finishLine = [&] {
        if (texts.empty())
            return;
        const std::string_view old = document.Line(texts.back().line);
        texts.back().text.append(old.substr(copied));
    };
    std::int64_t count = 0;
    bool stopped = false;
    try {
        search.VisitMatches(document, {}, [&](TTextPos start) {
            if (texts.empty() || texts.back().line != start.line) {
                finishLine();
                texts.push_back({start.line, {}});
                copied = 0;
            }
            const std::string_view old = document.Line(start.line);
            const auto column = static_cast<std::size_t>(start.column);
            std::string& text = texts.back().text;
            text.append(old.substr(copied, column - copied));
            text.append(replacement);
            copied = column + length;
            ++count;
            if (progress && count % kPlacesPerProgress == 0 &&
                !progress(static_cast<double>(start.line) / document.Count()))
                stopped = true;
            return !stopped;
        });
        finishLine();
    } catch (const std::bad_alloc&) {
        // Only the new lines were built so far: dropping them leaves the text.
        return {TOutcome::OutOfMemory, 0};
    }
    if (stopped)
        return {TOutcome::Cancelled, 0};
    if (count > 0)
        editor.ReplaceLineTexts(std::move(texts), editor.SelectionAnchor(), editor.CaretPos());
    return {TOutcome::Replaced, count};
}

bool ReplaceSelectedMatch(TEditorEngine& editor, const TTextSearch& search,
                          std::string_view replacement) {
    if (editor.ReadOnly() || editor.SelectionMode() != TSelectionMode::smNormal)
        return false;
    const TTextPos begin = editor.BlockBegin();
    const TTextPos end = editor.BlockEnd();
    const std::string_view line = editor.Lines()[begin.line];
    if (begin.line != end.line || begin.line >= editor.Lines().Count() ||
        end.column - begin.column != search.Length() || !search.MatchesAt(line, begin.column))
        return false;
    std::string text(line);
    text.replace(static_cast<std::size_t>(begin.column), static_cast<std::size_t>(search.Length()),
                 replacement);
    const TTextPos after{begin.line, begin.column + static_cast<std::int32_t>(replacement.size())};
    editor.ReplaceLineTexts({{begin.line, std::move(text)}}, after, after);
    return true;
}

} // namespace quorvel
