#include "text_replace.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvel {

std::int64_t ReplaceAll(TEditorEngine& editor, const TTextSearch& search,
                        std::string_view replacement) {
    if (editor.ReadOnly())
        return 0;
    const TDocument& document = editor.Document();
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
    search.ForEachMatch(document, [&](TTextPos start) {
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
    });
    finishLine();
    if (count > 0)
        editor.ReplaceLineTexts(std::move(texts), editor.SelectionAnchor(), editor.CaretPos());
    return count;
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
