/*
 * Wraps the editor engine in a scrolling Qt widget. It turns key, input method and mouse events
 * into engine commands and paints through the shared painter. It also keeps the vertical scroll
 * bar, the sideways scroll, the caret blink and the accessibility events in step with the engine.
 * The engine reports each change through EditorChanged, which decides what to repaint, whether to
 * rescroll and which signals to send. Engine commands run inside ReportingErrors, so a thrown
 * exception becomes a CommandFailed signal, and highlighting states are worked out in short timer
 * slices.
 */
#include "editor/widget/source_edit.h"

#include "editor/widget/cp1252_text.h"
#include "editor/widget/editor_fonts.h"
#include "editor/widget/help_popup.h"
#include "editor/widget/key_translation.h"
#include "editor/widget/source_edit_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyleHints>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <limits>
#include <sstream>

namespace quorvel {

TSourceEdit::TSourceEdit(QWidget* parent)
    : QAbstractScrollArea(parent), engine_(std::make_unique<TEditorEngine>()),
      helpPopup_(new THelpPopup(this)) {
    InstallSourceEditAccessibility();
    engine_->SetClipboard(&clipboard_);
    // As a listener, the widget gets every engine change in EditorChanged; the destructor
    // unregisters it.
    engine_->AddListener(this);
    // The hook passes the key by reference, so a handler set on the widget can replace the key
    // before the engine goes on.
    engine_->OnKeyDown = [this](std::uint16_t& key, TShiftState shift) {
        if (OnKeyDown)
            OnKeyDown(key, shift);
    };
    engine_->OnContextHelp = [this] { ShowHelpAtCaret(); };

    // Text, gutter and selection colours start from the widget's palette.
    TEditorColours colours;
    colours.text = palette().color(QPalette::WindowText);
    colours.gutter = palette().color(QPalette::Button);
    colours.gutterText = palette().color(QPalette::ButtonText);
    colours.selectionBackground = palette().color(QPalette::Highlight);
    colours.selectionText = palette().color(QPalette::HighlightedText);
    painter_.SetColours(colours);
    painter_.SetFonts(EditorTextFont(), EditorGutterFont());
    setFont(painter_.TextFont());
    // Measuring uses the fonts set just before.
    Remeasure();

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Key compression is off, so each key press arrives as its own event and becomes its own
    // command.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // There is no horizontal bar: sideways scrolling follows the caret in FollowCaretSideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One step is one line, since the bar's value is the top line.
    verticalScrollBar()->setSingleStep(1);
    // While the slider is dragged, a hint shows the line that would come on top; releasing the
    // slider hides it.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this] { ShowScrollHint(); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });
    // A clipboard change can change whether paste is possible, so it is passed on as a state
    // change.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TSourceEdit::StateChanged);

    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // Each toggle takes half the platform's flash period, but at least 100 ms: a 1000 ms flash
    // time toggles every 500 ms, and 0 gives 100 ms.
    caretBlink_.setInterval(std::max(100, flashTime / 2));
    connect(&caretBlink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        // Only the caret's cell, widened by a pixel on each side, is repainted.
        viewport()->update(CellRect(engine_->CaretPos()).adjusted(-1, 0, 1, 0));
    });
    // Slices short enough that a key waiting behind one is answered at once.
    stateScan_.setInterval(0);
    connect(&stateScan_, &QTimer::timeout, this, [this] {
        // Each tick asks the engine for 3 ms of scanning, and the zero interval runs the next tick
        // once the event loop has nothing else waiting.
        engine_->ScanStates(std::chrono::milliseconds(3));
        if (engine_->AllStatesKnown()) {
            stateScan_.stop();
            // The fill below the last line follows the last line's state.
            viewport()->update();
        }
    });
    UpdateScrollBar();
}

TSourceEdit::~TSourceEdit() {
    // Unregistered first, so that nothing the engine does while it is destroyed calls back into
    // this widget; the highlighter is then detached from the engine.
    engine_->RemoveListener(this);
    engine_->SetHighlighter(nullptr);
}

void TSourceEdit::ClearLines() {
    engine_->Lines().Clear();
}

void TSourceEdit::LoadFromFile(const std::filesystem::path& path) {
    engine_->Lines().LoadFromFile(path.string());
}

void TSourceEdit::SaveToFile(const std::filesystem::path& path) const {
    engine_->Lines().SaveToFile(path.string());
}

std::string TSourceEdit::SavedBytes() const {
    std::ostringstream out;
    engine_->Lines().WriteTo(out);
    // Moving the string out of the stream spares a second copy of the whole text.
    return std::move(out).str();
}

void TSourceEdit::AppendLine(std::string_view cp1252Line) {
    engine_->Lines().Add(cp1252Line);
}

int TSourceEdit::LineCount() const {
    return engine_->Lines().Count();
}

std::string TSourceEdit::Line(int index) const {
    return std::string(engine_->Lines()[index]);
}

bool TSourceEdit::Modified() const {
    return engine_->Modified();
}

bool TSourceEdit::ReadOnly() const {
    return engine_->ReadOnly();
}

void TSourceEdit::SetReadOnly(bool readOnly) {
    engine_->SetReadOnly(readOnly);
}

bool TSourceEdit::InsertMode() const {
    return engine_->InsertMode();
}

void TSourceEdit::CopyToClipboard() {
    engine_->CopyToClipboard();
}

void TSourceEdit::CutToClipboard() {
    engine_->CutToClipboard();
}

void TSourceEdit::PasteFromClipboard() {
    engine_->PasteFromClipboard();
}

void TSourceEdit::SelectAll() {
    engine_->SelectAll();
}

void TSourceEdit::Undo() {
    engine_->Undo();
}

void TSourceEdit::DeleteSelection() {
    engine_->DeleteSelection();
}

bool TSourceEdit::SelAvail() const {
    return engine_->SelAvail();
}

bool TSourceEdit::CanCut() const {
    return engine_->CanCut();
}

bool TSourceEdit::CanCopy() const {
    return engine_->CanCopy();
}

bool TSourceEdit::CanPaste() const {
    return engine_->CanPaste();
}

bool TSourceEdit::CanUndo() const {
    return engine_->CanUndo();
}

void TSourceEdit::SetHighlighter(TCustomHighlighter* highlighter) {
    engine_->SetHighlighter(highlighter);
}

TCustomHighlighter* TSourceEdit::Highlighter() const {
    return engine_->Highlighter();
}

TTextPos TSourceEdit::PositionAt(const QPointF& viewportPoint) const {
    // With no lines the default position is returned. Otherwise the line is clamped into the
    // document, so a point below the last line lands on the last line.
    const std::int32_t count = engine_->Lines().Count();
    if (count == 0)
        return {};
    const std::int32_t line = std::clamp(view_.LineAt(viewportPoint.y()), 0, count - 1);
    // The display column under the point is turned back into a byte column by the engine.
    return {line, engine_->ByteColumn(line, view_.ColumnAt(viewportPoint.x())).Value()};
}

QRect TSourceEdit::CellRect(TTextPos pos) const {
    // The cell is one character wide at the position's display column, rounded outward to whole
    // pixels.
    const qreal x = view_.ColumnX(engine_->DisplayColumn(pos));
    return QRectF(x, view_.LineY(pos.line), view_.charWidth, view_.lineHeight).toAlignedRect();
}

namespace {

// Offsets are 64-bit, while Qt's interfaces take int, so anything larger is capped at the int
// maximum.
int ClampedToInt(std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

int TSourceEdit::TextOffset(TTextPos pos) const {
    return ClampedToInt(textOffsets_.Offset(engine_->Lines(), pos));
}

TTextPos TSourceEdit::TextPosition(int offset) const {
    return textOffsets_.Position(engine_->Lines(), offset);
}

int TSourceEdit::TextLength() const {
    return ClampedToInt(textOffsets_.Length(engine_->Lines()));
}

QSize TSourceEdit::sizeHint() const {
    // The size leaves room for the gutter, 81 character cells and 25 lines.
    return {view_.TextLeft() + static_cast<int>(81 * view_.charWidth), 25 * view_.lineHeight};
}

void TSourceEdit::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    TCaretLook caret;
    // The caret is drawn only while the widget has focus and the blink is in its shown half.
    caret.visible = hasFocus() && caretShown_;
    caret.insertMode = engine_->InsertMode();
    // During a drag, the painter marks the drop position.
    caret.dropMarker = dropTarget_;
    painter_.Paint(painter, event->rect(), *engine_, view_, caret);
}

void TSourceEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    view_.viewportSize = viewport()->size();
    engine_->SetLinesInWindow(view_.FullRows());
    UpdateScrollBar();
    // A narrower viewport may hide the caret's column, so the left column is corrected.
    FollowCaretSideways();
}

// An exception from the handler becomes CommandFailed with its message read as UTF-8; only types
// derived from std::exception are caught.
template <class Handler> void TSourceEdit::ReportingErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        emit CommandFailed(QString::fromUtf8(error.what()));
    }
}

void TSourceEdit::keyPressEvent(QKeyEvent* event) {
    // Tab and Shift+Tab belong to the window's focus handling: the editor
    // never inserts a tab for them.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    const TKeyPress press = TranslateKey(*event);
    // A key whose command failed was still the editor's.
    bool consumed = true;
    ReportingErrors([&] {
        // The key table gets the first pick, and only a key it does not take can type.
        consumed = press.key != 0 && engine_->KeyDown(press.key, press.shift);
        if (consumed)
            return;
        // Ctrl or Alt alone make a command chord, not a character; both
        // together are AltGr on some systems and do type.
        const bool ctrl = (press.shift & ssCtrl) != 0;
        const bool alt = (press.shift & ssAlt) != 0;
        // Ctrl+A thus types nothing, while Ctrl+Alt together type whatever text the event carries.
        const std::string typed = ctrl != alt ? std::string() : TypedCp1252(event->text());
        // A single character goes through TypeChar, and longer text goes in as one TypeText.
        if (typed.size() == 1)
            engine_->TypeChar(typed.front());
        else if (!typed.empty())
            engine_->TypeText(typed);
        // With no command and nothing typed, the event is ignored and Qt passes it on to the
        // parent widget.
        consumed = !typed.empty();
    });
    if (consumed)
        event->accept();
    else
        event->ignore();
}

void TSourceEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is typed; preedit text is neither shown nor inserted.
    const std::string typed = TypedCp1252(event->commitString());
    if (!typed.empty())
        ReportingErrors([&] { engine_->TypeText(typed); });
    event->accept();
}

QVariant TSourceEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TTextPos caret = engine_->CaretPos();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CellRect(caret).translated(viewport()->pos());
    case Qt::ImFont:
        return painter_.TextFont();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        // The caret's byte column is kept within the line's length. The anchor is reported at the
        // same place, so input methods see no selection this way.
        return caret.line < engine_->Lines().Count()
                   ? std::min<int>(caret.column,
                                   static_cast<int>(engine_->Lines()[caret.line].size()))
                   : 0;
    case Qt::ImSurroundingText:
        return caret.line < engine_->Lines().Count() ? Cp1252ToQString(engine_->Lines()[caret.line])
                                                     : QString();
    case Qt::ImCurrentSelection:
        return Cp1252ToQString(engine_->SelText());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// True when pos lies in the selection on its line, compared in display columns from an inclusive
// start to an exclusive end.
bool TSourceEdit::InSelection(TTextPos pos) const {
    if (!engine_->SelAvail())
        return false;
    const std::optional<TLineSelection> selection = engine_->SelectionOnLine(pos.line);
    if (!selection)
        return false;
    const TDisplayColumn column = engine_->DisplayColumn(pos);
    return column >= selection->from && column < selection->to;
}

void TSourceEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const TTextPos pos = PositionAt(event->position());
    ReportingErrors([&] {
        // Shift extends the selection to the press. A press inside a selection waits to see
        // whether it becomes a drag. Any other press places the caret and starts a selection.
        if (event->modifiers() & Qt::ShiftModifier) {
            engine_->MoveCaretTo(pos, true);
            selecting_ = true;
        } else if (!engine_->ReadOnly() && InSelection(pos)) {
            // A read-only text cannot take a drop: a press there selects anew.
            dragPending_ = true;
            dragStart_ = event->position().toPoint();
        } else {
            engine_->MoveCaretTo(pos, false);
            selecting_ = true;
        }
    });
}

void TSourceEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const TTextPos pos = PositionAt(event->position());
    // While selecting, each move extends the selection to the pointer.
    if (selecting_) {
        ReportingErrors([&] { engine_->MoveCaretTo(pos, true); });
        return;
    }
    if (!dragPending_)
        return;
    // A drag begins only once the pointer is the platform's drag distance from the press; after
    // that, every move updates the target.
    if (!dropTarget_ && (event->position().toPoint() - dragStart_).manhattanLength() <
                            QApplication::startDragDistance())
        return;
    // Each move sets the drop target, shows the move cursor and repaints for the marker.
    dropTarget_ = pos;
    viewport()->setCursor(Qt::DragMoveCursor);
    viewport()->update();
}

void TSourceEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Ctrl held at release copies the dragged text instead of moving it.
    const bool copy = (event->modifiers() & Qt::ControlModifier) != 0;
    // The drag state is copied and cleared before the engine runs, so a failing command does not
    // leave the widget dragging.
    const std::optional<TTextPos> target = dropTarget_;
    const bool clickInSelection = dragPending_ && !target;
    selecting_ = false;
    dragPending_ = false;
    dropTarget_.reset();
    viewport()->setCursor(Qt::IBeamCursor);
    ReportingErrors([&] {
        if (target) {
            viewport()->update();
            // A drop inside the selection itself does nothing.
            if (!InSelection(*target))
                engine_->DropSelection(*target, copy);
        } else if (clickInSelection) {
            engine_->MoveCaretTo(PositionAt(event->position()), false);
        }
    });
}

void TSourceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    dragPending_ = false;
    // A double click ends any selecting or pending drag and selects the word under the pointer.
    ReportingErrors([&] { engine_->SelectWordAt(PositionAt(event->position())); });
}

void TSourceEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartCaretBlink();
}

// The blink stops and the caret cell is repainted; paintEvent draws no caret without focus.
void TSourceEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    caretBlink_.stop();
    viewport()->update(CellRect(engine_->CaretPos()).adjusted(-1, 0, 1, 0));
}

void TSourceEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The flag marks bar changes made by UpdateScrollBar itself, which must not go back to the
    // engine as a new top line.
    if (syncingScrollBar_)
        return;
    engine_->SetTopLine(verticalScrollBar()->value());
}

void TSourceEdit::SetLineNumbers(bool shown) {
    lineNumbers_ = shown;
    UpdateGutterWidth();
}

void TSourceEdit::UpdateGutterWidth() {
    // The width changes only when the count's digits do, so most edits return early here.
    const int width = lineNumbers_ ? painter_.LineNumbersWidth(engine_->Lines().Count()) : 0;
    if (width == view_.numbersWidth)
        return;
    view_.numbersWidth = width;
    FollowCaretSideways();
    viewport()->update();
}

void TSourceEdit::EditorChanged(const TEditorChange& change) {
    if (!engine_->AllStatesKnown() && !stateScan_.isActive())
        stateScan_.start();
    // The numbers' column grows and shrinks with the last number's digits.
    if (lineNumbers_ && change.lineCountChanged)
        UpdateGutterWidth();
    // Text offsets from the first changed line on are forgotten, and a count change with no line
    // range forgets them all.
    if (change.HasLines())
        textOffsets_.Forget(change.firstLine);
    else if (change.lineCountChanged)
        textOffsets_.Forget(0);
    // Measuring depends on the highlighter, so the painter's kept plan and the cell sizes are
    // renewed.
    if (change.highlighterChanged) {
        painter_.ForgetKeptPlan();
        Remeasure();
    }
    if (change.lineCountChanged || change.viewChanged)
        UpdateScrollBar();
    // Saved so that a sideways scroll caused by the caret can be seen and force a full repaint.
    const TDisplayColumn leftBefore = view_.leftColumn;
    if (change.caretMoved)
        FollowCaretSideways();
    if (change.highlighterChanged || change.viewChanged || leftBefore != view_.leftColumn) {
        viewport()->update();
    } else {
        // When the line count changed, every row from the first changed line to the bottom of the
        // view shifts, so that whole span is repainted.
        if (change.HasLines())
            RepaintLines(change.firstLine, change.lineCountChanged
                                               ? view_.topLine + view_.FullRows()
                                               : change.lastLine);
        if (change.caretMoved) {
            // The engine reports the selection's lines; the old caret cell is ours to clear.
            RepaintLines(caretLine_, caretLine_);
            caretLine_ = engine_->CaretPos().line;
        }
        if (change.bookmarksChanged || change.lineMarksChanged)
            viewport()->update(QRect(0, 0, view_.GutterWidth(), viewport()->height()));
    }
    // The help popup belongs to the old caret place, so moving or scrolling closes it.
    if (change.caretMoved || change.viewChanged)
        helpPopup_->hide();
    if (change.caretMoved)
        RestartCaretBlink();
    NotifyAccessibility(change);
    // Listeners hear of changes that can touch menus or status: caret, status, marks and text.
    if (change.caretMoved || change.statusChanged || change.bookmarksChanged ||
        change.lineMarksChanged || change.HasLines())
        emit StateChanged();
}

void TSourceEdit::Remeasure() {
    painter_.Measure(view_, engine_->Highlighter());
    view_.viewportSize = viewport()->size();
    engine_->SetLinesInWindow(view_.FullRows());
}

void TSourceEdit::UpdateScrollBar() {
    view_.topLine = engine_->TopLine();
    const std::int32_t count = engine_->Lines().Count();
    syncingScrollBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    // Commands may scroll further than the bar would, up to the last line on top.
    bar->setRange(0, std::max({0, count - view_.FullRows(), view_.topLine}));
    bar->setPageStep(view_.FullRows());
    bar->setValue(view_.topLine);
    syncingScrollBar_ = false;
}

void TSourceEdit::FollowCaretSideways() {
    const TDisplayColumn column = engine_->DisplayColumn(engine_->CaretPos());
    const std::int32_t columns = view_.FullColumns();
    // For example, with 80 full columns and left column 0, a caret at column 85 sets the left
    // column to 6.
    if (column < view_.leftColumn)
        view_.leftColumn = column;
    else if (column >= view_.leftColumn + columns)
        view_.leftColumn = column - columns + 1;
}

void TSourceEdit::RepaintLines(std::int32_t first, std::int32_t last) {
    const std::int32_t from = std::max(first, view_.topLine);
    // Clipped to the rows on screen, including the partly shown row below the full ones.
    const std::int32_t to = std::min(last, view_.topLine + view_.FullRows());
    if (from > to)
        return;
    viewport()->update(
        QRect(0, view_.LineY(from), viewport()->width(), (to - from + 1) * view_.lineHeight));
}

// A restart shows the caret at once, so it is seen right after typing or moving; the timer runs
// only with focus.
void TSourceEdit::RestartCaretBlink() {
    caretShown_ = true;
    if (hasFocus())
        caretBlink_.start();
    viewport()->update(CellRect(engine_->CaretPos()).adjusted(-1, 0, 1, 0));
}

void TSourceEdit::ShowScrollHint() {
    const QScrollBar* bar = verticalScrollBar();
    // The hint sits 90 pixels left of the bar, halfway down it, with line numbers counted from 1.
    const QPoint at = bar->mapToGlobal(QPoint(0, bar->height() / 2)) - QPoint(90, 0);
    QToolTip::showText(at, QStringLiteral("Zeile %1").arg(bar->sliderPosition() + 1), this);
}

bool TSourceEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto& help = static_cast<const QHelpEvent&>(*event);
        const QString text = ToolTipAt(help.pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            ShowToolTip(help.globalPos(), text);
        // The event counts as handled even when there is no tip.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString TSourceEdit::ToolTipAt(const QPoint& viewportPoint) const {
    const std::int32_t line = view_.LineAt(viewportPoint.y());
    if (line < 0 || line >= engine_->Lines().Count())
        return {};
    // Over the gutter, the tip lists the texts of all marks on that line, one per row.
    if (viewportPoint.x() < view_.GutterWidth()) {
        QStringList texts;
        for (const TLineMark* mark : engine_->LineMarks().OnLine(line))
            texts << QString::fromStdString(mark->text);
        return texts.join(QLatin1Char('\n'));
    }
    if (!HelpAt)
        return {};
    // Only a place on a character has help: not the blanks past the line's end.
    const TByteColumn column =
        engine_->ByteColumn(line, view_.ColumnAt(viewportPoint.x() - view_.charWidth / 2));
    if (column.Value() >= static_cast<std::int32_t>(engine_->Lines()[line].size()))
        return {};
    return HelpAt(TTextPos{line, column.Value()});
}

void TSourceEdit::ShowHelpAtCaret() {
    // Without a HelpAt handler, the help key does nothing.
    if (!HelpAt)
        return;
    TTextPos caret = engine_->CaretPos();
    QString text = HelpAt(caret);
    // A caret just behind a word counts as on it.
    if (text.isEmpty() && caret.column > 0) {
        --caret.column;
        text = HelpAt(caret);
    }
    if (text.isEmpty()) {
        helpPopup_->hide();
        return;
    }
    // Not a tooltip: that one goes as soon as the pointer rests where it
    // opens, and the help was asked for by a key, not by the pointer.
    helpPopup_->ShowAt(viewport()->mapToGlobal(CellRect(caret).bottomLeft()), view_.lineHeight,
                       text);
}

// With Qt::WhiteSpaceNoWrap, each line of the text stays on one row of the tip.
void TSourceEdit::ShowToolTip(const QPoint& globalPos, const QString& text) {
    // Plain text always: an operation such as "Rd x Rr << 1" must not be
    // taken for markup.
    QToolTip::showText(globalPos, Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap), viewport());
}

void TSourceEdit::NotifyAccessibility(const TEditorChange& change) {
    // Events are built only while an accessibility client is active.
    if (!QAccessible::isActive())
        return;
    if (change.HasLines() || change.lineCountChanged) {
        // The update gives only where the change begins, at the first changed line's offset, with
        // no old or new text.
        QAccessibleTextUpdateEvent updated(this, TextOffset({change.firstLine, 0}), QString(),
                                           QString());
        QAccessible::updateAccessibility(&updated);
    }
    if (change.caretMoved) {
        // The caret is reported as a character offset into the whole text, capped at the int
        // maximum.
        QAccessibleTextCursorEvent moved(this, TextOffset(engine_->CaretPos()));
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace quorvel
