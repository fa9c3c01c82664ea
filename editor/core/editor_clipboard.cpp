#include "editor_engine.h"

namespace quorvel {

bool TEditorEngine::CanPaste() const {
    if (!clipboard_)
        return false;
    return (!readOnly_ && clipboard_->HasText()) || clipboard_->HasEditorBlock();
}

void TEditorEngine::CopyToClipboard() {
    TOperation operation(*this);
    if (!SelAvail())
        return;
    const TTextPieces selected = [this](const TPieceVisitor& visit) {
        ForEachSelectedPiece(visit);
    };
    if (!clipboard_ || !clipboard_->SetContent(selected, EncodeClipboardBlock(selectionMode_)))
        throw EClipboardError(std::string(kClipboardCopyFailed));
}

void TEditorEngine::CutToClipboard() {
    TOperation operation(*this);
    if (!CanEdit() || !SelAvail())
        return;
    CopyToClipboard();
    DeleteSelectionAsChange(TChangeKind::Cut);
}

void TEditorEngine::PasteFromClipboard() {
    TOperation operation(*this);
    if (!CanEdit() || !clipboard_)
        return;
    TClipboardBlock block;
    if (const std::optional<std::string> bytes = clipboard_->EditorBlock()) {
        // The block tells how the text was selected; the text is the plain
        // text beside it. Another program may offer a block of this format
        // too: the text is cut as loading cuts a file, so that no CR or NUL
        // gets into a line.
        block.mode = DecodeClipboardBlock(*bytes);
        const std::optional<std::string> text = clipboard_->Text();
        if (!text)
            throw EClipboardError(std::string(kClipboardPasteFailed));
        block.text = LfSeparated(*text);
    } else if (const std::optional<std::string> text = clipboard_->Text()) {
        // Outside text may break its lines in any way.
        block.text = LfSeparated(*text);
    } else {
        return;
    }
    InsertBlock(block, TChangeKind::Paste);
}

void TEditorEngine::InsertBlock(const TClipboardBlock& block, TChangeKind kind) {
    if (SelAvail())
        DeleteSelectionAsChange(kind);
    const TTextPos pos = ClampCaret(caret_);
    switch (block.mode) {
    case TSelectionMode::smColumn: {
        // Each line of a column block goes into the same display column of
        // the next line down; lines are added at the end where needed.
        const std::vector<std::string_view> rows = SplitAtLf(block.text);
        const TDisplayColumn display = DisplayColumn(pos);
        const std::int32_t existingLast = std::min(
            pos.line + static_cast<std::int32_t>(rows.size()) - 1, std::max(0, LastLine()));
        std::vector<std::string> lines;
        TTextPos end = pos;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t line = pos.line + static_cast<std::int32_t>(i);
            std::string text =
                line <= LastLine() ? std::string(Document().Line(line)) : std::string();
            // A line added below the end is empty: there the display column
            // is also the byte column.
            const std::int32_t column = ByteColumn(line, display).Value();
            if (static_cast<std::size_t>(column) > text.size())
                text.append(static_cast<std::size_t>(column) - text.size(), ' ');
            text.insert(static_cast<std::size_t>(column), rows[i]);
            end = {line, column + static_cast<std::int32_t>(rows[i].size())};
            lines.push_back(std::move(text));
        }
        ReplaceLinesWith(pos.line, existingLast, lines, kind);
        SetCaretAndAnchor(end, end);
        return;
    }
    case TSelectionMode::smLine: {
        // Whole lines go in before the caret's line.
        const TTextPos at{pos.line, 0};
        const TTextPos end = Replace(at, at, block.text, kind);
        SetCaretAndAnchor(end, end);
        return;
    }
    case TSelectionMode::smNormal:
        break;
    }
    const std::int32_t length = LineLength(pos.line);
    TTextPos at = pos;
    std::string text;
    if (pos.column > length) {
        text.assign(static_cast<std::size_t>(pos.column - length), ' ');
        at.column = length;
    }
    text += block.text;
    const TTextPos end = Replace(at, at, text, kind);
    SetCaretAndAnchor(end, end);
}

void TEditorEngine::DropSelection(TTextPos target, bool copy) {
    TOperation operation(*this);
    if (!CanEdit() || !SelAvail())
        return;
    target = ClampCaret(target);
    const TTextPos begin = ClampToText(BlockBegin());
    const TTextPos end = ClampToText(BlockEnd());
    if (!copy && selectionMode_ == TSelectionMode::smNormal && target > begin && target < end)
        return;
    const TClipboardBlock block{selectionMode_, SelText()};
    if (!copy) {
        // The target moves with the text that the deletion takes away before it.
        DeleteSelectionAsChange(TChangeKind::DragDrop);
        if (selectionMode_ == TSelectionMode::smNormal && target >= end) {
            if (target.line == end.line)
                target.column -= end.column - begin.column;
            target.line -= end.line - begin.line;
        } else if (selectionMode_ == TSelectionMode::smLine && target.line > end.line) {
            target.line -= end.line - begin.line + 1;
        }
    }
    SetCaretAndAnchor(target, target);
    InsertBlock(block, TChangeKind::DragDrop);
}

} // namespace quorvel
