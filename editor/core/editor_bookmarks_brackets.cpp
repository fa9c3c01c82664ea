#include "editor_engine.h"

#include <algorithm>

namespace quorvel {

void TEditorEngine::SetMarker(int index) {
    const TTextPos place = ClampCaret(caret_);
    const std::optional<TTextPos> mark = Bookmarks().At(index);
    // Setting a bookmark again on its own line takes it away.
    if (mark && mark->line == place.line)
        buffer_.RemoveBookmark(index);
    else
        buffer_.SetBookmark(index, place);
}

void TEditorEngine::GotoMarker(int index) {
    const std::optional<TTextPos> mark = Bookmarks().At(index);
    if (!mark)
        return;
    const TTextPos pos = ClampCaret(*mark);
    SetCaretAndAnchor(pos, pos);
    BreakUndoGroup();
}

void TEditorEngine::MatchBracket() {
    static constexpr std::string_view kOpen = "([{<";
    static constexpr std::string_view kClose = ")]}>";
    const TTextPos caret = ClampToText(caret_);
    if (Document().Count() == 0)
        return;
    const std::string_view line = Document().Line(caret.line);
    TTextPos at = caret;
    const auto isBracket = [&](std::int32_t column) {
        return column >= 0 && column < static_cast<std::int32_t>(line.size()) &&
               (kOpen.find(line[static_cast<std::size_t>(column)]) != std::string_view::npos ||
                kClose.find(line[static_cast<std::size_t>(column)]) != std::string_view::npos);
    };
    if (!isBracket(at.column)) {
        if (!isBracket(at.column - 1))
            return;
        --at.column;
    }
    const char bracket = line[static_cast<std::size_t>(at.column)];
    const std::size_t openIndex = kOpen.find(bracket);
    const bool forward = openIndex != std::string_view::npos;
    const char open = forward ? bracket : kOpen[kClose.find(bracket)];
    const char close = forward ? kClose[openIndex] : bracket;
    const char pair[] = {open, close};
    const std::string_view pairChars(pair, 2);

    // Brackets the highlighter styles as plain text of their range (in a
    // string or a comment) do not count.
    const auto skippedColumns = [&](std::int32_t row) {
        std::vector<std::int32_t> skipped;
        if (!Highlighter())
            return skipped;
        buffer_.KnowStatesThrough(row);
        TCustomHighlighter& h = *Highlighter();
        h.SetRangeState(Document().State(row));
        h.StartLine(Document().Line(row), row + 1);
        while (!h.AtLineEnd()) {
            const std::string_view token = h.TokenText();
            if (token.find_first_of(pairChars) != std::string_view::npos) {
                const TTokenAttributes* style = h.TokenStyle();
                const bool plain =
                    style && (style == h.DefaultStyle(3) || style == h.DefaultStyle(0));
                if (plain)
                    for (std::size_t i = 0; i < token.size(); ++i)
                        if (token[i] == open || token[i] == close)
                            skipped.push_back(h.TokenStart() + static_cast<std::int32_t>(i));
            }
            h.NextToken();
        }
        return skipped;
    };

    int depth = 0;
    for (std::int32_t row = at.line; row >= 0 && row <= LastLine(); row += forward ? 1 : -1) {
        const std::string_view text = Document().Line(row);
        if (text.find_first_of(pairChars) == std::string_view::npos)
            continue;
        const std::vector<std::int32_t> skipped = skippedColumns(row);
        const auto length = static_cast<std::int32_t>(text.size());
        std::int32_t column =
            row == at.line ? at.column + (forward ? 1 : -1) : (forward ? 0 : length - 1);
        for (; column >= 0 && column < length; column += forward ? 1 : -1) {
            const char ch = text[static_cast<std::size_t>(column)];
            if (ch != open && ch != close)
                continue;
            if (std::find(skipped.begin(), skipped.end(), column) != skipped.end())
                continue;
            if (ch == bracket) {
                ++depth;
            } else if (depth > 0) {
                --depth;
            } else {
                const TTextPos target{row, column};
                SetCaretAndAnchor(target, target);
                BreakUndoGroup();
                return;
            }
        }
    }
}

} // namespace quorvel
