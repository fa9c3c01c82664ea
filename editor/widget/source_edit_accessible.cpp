/*
 * Exposes the source editor to Qt's accessibility layer as one editable multi-line text. A
 * factory, installed once, builds an interface for each TSourceEdit that Qt asks about. The
 * interface answers text, selection, caret and geometry queries by turning flat character offsets
 * into document places and back through the editor's TextPosition and TextOffset. It passes caret
 * and selection changes on to the engine, and returns text converted from code page 1252 to
 * QString.
 */
#include "editor/widget/source_edit_accessible.h"

#include "editor/widget/cp1252_text.h"
#include "editor/widget/source_edit.h"

#include <algorithm>

namespace quorvel {

namespace {

QAccessibleInterface* SourceEditAccessibleFactory(const QString& className, QObject* object) {
    // Only an object whose meta-object name is exactly TSourceEdit's is matched, so a subclass
    // with its own Q_OBJECT name gets no interface from this factory.
    if (className != QLatin1String(TSourceEdit::staticMetaObject.className()))
        return nullptr;
    auto* edit = qobject_cast<TSourceEdit*>(object);
    // Qt's accessibility cache owns the interfaces its factories make.
    return edit ? new TSourceEditAccessible(edit) : nullptr;
}

} // namespace

void InstallSourceEditAccessibility() {
    // The static's initialiser runs once, however often this is called, so the factory is never
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(SourceEditAccessibleFactory);
        return true;
    }();
    (void)installed;
}

TSourceEditAccessible::TSourceEditAccessible(TSourceEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

TSourceEdit& TSourceEditAccessible::Edit() const {
    return *static_cast<TSourceEdit*>(widget());
}

void* TSourceEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TSourceEditAccessible::text(QAccessible::Text type) const {
    // The Value text is the whole document, from offset 0 to characterCount().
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
    // Only selection 0 exists; another index, or no selection, reports the empty range 0..0.
    if (selectionIndex != 0 || !engine.SelAvail())
        return;
    *startOffset = Edit().TextOffset(engine.BlockBegin());
    *endOffset = Edit().TextOffset(engine.BlockEnd());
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
        Edit().Engine().SetSelection(Edit().TextPosition(startOffset),
                                     Edit().TextPosition(endOffset));
}

int TSourceEditAccessible::cursorPosition() const {
    return Edit().TextOffset(Edit().Engine().CaretPos());
}

void TSourceEditAccessible::setCursorPosition(int position) {
    Edit().Engine().MoveCaretTo(Edit().TextPosition(position), false);
}

QString TSourceEditAccessible::text(int startOffset, int endOffset) const {
    // An empty or reversed range, such as (5, 5) or (7, 3), gives an empty string without asking
    // the engine.
    if (endOffset <= startOffset)
        return {};
    const TTextPos from = Edit().TextPosition(startOffset);
    const TTextPos to = Edit().TextPosition(endOffset);
    return Cp1252ToQString(Edit().Engine().TextBetween(from, to));
}

int TSourceEditAccessible::characterCount() const {
    return Edit().TextLength();
}

QRect TSourceEditAccessible::characterRect(int offset) const {
    const QRect cell = Edit().CellRect(Edit().TextPosition(offset));
    // CellRect is in viewport coordinates and Qt wants screen coordinates, so only the top left is
    // mapped and the size is kept.
    return QRect(Edit().viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

int TSourceEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Edit().viewport()->mapFromGlobal(point);
    return Edit().TextOffset(Edit().PositionAt(local));
}

void TSourceEditAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    // Only the caret is moved, to the substring's start; the end index is not used.
    const TTextPos pos = Edit().TextPosition(startIndex);
    Edit().Engine().MoveCaretTo(pos, false);
}

QString TSourceEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace quorvel
