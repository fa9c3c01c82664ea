#include "widget/source_edit_accessible.h"

#include "widget/cp1252_text.h"
#include "widget/source_edit.h"

#include <algorithm>

namespace quorvel {

namespace {

QAccessibleInterface* SourceEditAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TSourceEdit::staticMetaObject.className()))
        return nullptr;
    auto* edit = qobject_cast<TSourceEdit*>(object);
    // Qt's accessibility cache owns the interfaces its factories make.
    return edit ? new TSourceEditAccessible(edit) : nullptr;
}

} // namespace

void InstallSourceEditAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(SourceEditAccessibleFactory);
        return true;
    }();
    (void)installed;
}

int SourceEditTextOffset(const TSourceEdit& edit, TTextPos pos) {
    const TLines& lines = edit.Engine().Lines();
    const std::int32_t line = std::clamp(pos.line, 0, std::max(0, lines.Count() - 1));
    qsizetype offset = 0;
    for (std::int32_t i = 0; i < line; ++i)
        offset += static_cast<qsizetype>(lines[i].size()) + 1;
    if (line < lines.Count())
        offset += std::clamp<qsizetype>(pos.column, 0, static_cast<qsizetype>(lines[line].size()));
    return static_cast<int>(std::min<qsizetype>(offset, INT_MAX));
}

TSourceEditAccessible::TSourceEditAccessible(TSourceEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

TSourceEdit& TSourceEditAccessible::Edit() const {
    return *static_cast<TSourceEdit*>(widget());
}

TTextPos TSourceEditAccessible::PositionOf(int offset) const {
    const TLines& lines = Edit().Engine().Lines();
    qsizetype left = std::max(0, offset);
    for (std::int32_t line = 0; line < lines.Count(); ++line) {
        const auto length = static_cast<qsizetype>(lines[line].size());
        if (left <= length)
            return {line, static_cast<std::int32_t>(left)};
        left -= length + 1;
    }
    const std::int32_t last = lines.Count() - 1;
    return last < 0 ? TTextPos{} : TTextPos{last, static_cast<std::int32_t>(lines[last].size())};
}

void* TSourceEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TSourceEditAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(type);
}

QAccessible::State TSourceEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit().ReadOnly();
    state.readOnly = Edit().ReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void TSourceEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    const TEditorEngine& engine = Edit().Engine();
    if (selectionIndex != 0 || !engine.SelAvail())
        return;
    *startOffset = SourceEditTextOffset(Edit(), engine.BlockBegin());
    *endOffset = SourceEditTextOffset(Edit(), engine.BlockEnd());
}

int TSourceEditAccessible::selectionCount() const {
    return Edit().SelAvail() ? 1 : 0;
}

void TSourceEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TSourceEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Edit().Engine().MoveCaretTo(Edit().Engine().CaretPos(), false);
}

void TSourceEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        Edit().Engine().SetSelection(PositionOf(startOffset), PositionOf(endOffset));
}

int TSourceEditAccessible::cursorPosition() const {
    return SourceEditTextOffset(Edit(), Edit().Engine().CaretPos());
}

void TSourceEditAccessible::setCursorPosition(int position) {
    Edit().Engine().MoveCaretTo(PositionOf(position), false);
}

QString TSourceEditAccessible::text(int startOffset, int endOffset) const {
    if (endOffset <= startOffset)
        return {};
    const TTextPos from = PositionOf(startOffset);
    const TTextPos to = PositionOf(endOffset);
    return Cp1252ToQString(Edit().Engine().TextBetween(from, to));
}

int TSourceEditAccessible::characterCount() const {
    const TLines& lines = Edit().Engine().Lines();
    if (lines.Count() == 0)
        return 0;
    return SourceEditTextOffset(Edit(), {lines.Count() - 1, INT32_MAX});
}

QRect TSourceEditAccessible::characterRect(int offset) const {
    const QRect cell = Edit().CellRect(PositionOf(offset));
    return QRect(Edit().viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

int TSourceEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Edit().viewport()->mapFromGlobal(point);
    return SourceEditTextOffset(Edit(), Edit().PositionAt(local));
}

void TSourceEditAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    const TTextPos pos = PositionOf(startIndex);
    Edit().Engine().MoveCaretTo(pos, false);
}

QString TSourceEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace quorvel
