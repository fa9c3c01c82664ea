/*
 * Replaces the text of chosen whole lines as one undoable step, then places the caret and anchor.
 * ReplaceLineTexts checks and filters the requested lines and builds a Replace record for the
 * history. SwapLineTexts writes each new text into the document and puts the old text back into
 * the same vector, so that vector becomes the record's saved texts.
 */
#include "editor_engine.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

void TEditorEngine::ReplaceLineTexts(std::vector<TLineText> texts, TTextPos anchor,
                                     TTextPos caret) {
    TOperation operation(*this);
    if (!CanEdit())
        return;
    // A line break in any new text would split a line, so the whole call throws before anything
    // changes.
    for (const TLineText& line : texts)
        if (line.text.find_first_of(kLineBreakBytes) != std::string::npos)
            throw std::invalid_argument("a line text holds a line break");
    // Lines out of range, or already holding the given text, are dropped. If none remain, no
    // history record is made, but the caret and anchor are still set.
    std::erase_if(texts, [this](const TLineText& line) {
        return line.line < 0 || line.line > LastLine() || document_.Line(line.line) == line.text;
    });
    if (!texts.empty()) {
        TChangeRecord record;
        record.kind = TChangeKind::Replace;
        record.command = commandNumber_;
        record.startsGroup = true;
        record.start = {texts.front().line, 0};
        record.before = {caret_, anchor_};
        // Only the changed lines' old texts are kept: the new ones are the document's.
        SwapLineTexts(texts);
        record.lineTexts = std::make_shared<std::vector<TLineText>>(std::move(texts));
        history_.Add(std::move(record));
        UpdateModified(true);
        pending_.statusChanged = true;
    }
    SetCaretAndAnchor(ClampCaret(caret), ClampCaret(anchor));
    BreakUndoGroup();
}

void TEditorEngine::SwapLineTexts(std::vector<TLineText>& texts) {
    for (TLineText& line : texts) {
        std::string shown(document_.Line(line.line));
        // Read before the line is replaced and handed to the rescan of that one line.
        const bool allKnown = AllStatesKnown();
        document_.SetLine(line.line, line.text);
        line.text = std::move(shown);
        RescanAfterChange(line.line, line.line, line.line, false, allKnown);
    }
    // Front and back span the first to the last entry in the vector's order. The vector must not
    // be empty; ReplaceLineTexts only calls this when it is not.
    NoteLines(texts.front().line, texts.back().line, false);
}

} // namespace quorvel
