#pragma once

// moc cannot parse some C++20 library headers that the engine's headers use;
// it needs none of them.
#ifndef Q_MOC_RUN
#include "editor/widget/qt_clipboard.h"
#include "editor/widget/source_edit_painter.h"
#include "editor/widget/text_offsets.h"
#include "editor/widget/view_geometry.h"

#include "editor/core/editor_engine.h"
#endif

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class THelpPopup;

/// The source editor: shows the editor engine's lines with the attached
/// highlighter's colours, and turns keys, mouse, input methods and the
/// clipboard into engine calls. All editing logic lives in the engine.
class TSourceEdit : public QAbstractScrollArea, private TEditorListener {
    Q_OBJECT

public:
    explicit TSourceEdit(QWidget* parent = nullptr);
    ~TSourceEdit() override;

    // The document's lines. None of these is blocked by read-only, and none
    // touches the modified flag.
    /// Empty document and undo history, caret and selection at the start, view at the top left.
    void ClearLines();
    /// Replaces the document by the file's lines; throws std::runtime_error and
    /// leaves the document as it was when the file cannot be read.
    void LoadFromFile(const std::filesystem::path& path);
    /// Writes the document into the file; the old file stays as it was unless
    /// the save succeeds. Throws std::runtime_error.
    void SaveToFile(const std::filesystem::path& path) const;
    /// The exact bytes that saving writes.
    std::string SavedBytes() const;
    /// Appends one line of code page 1252 text: no undo entry, caret unchanged.
    void AppendLine(std::string_view cp1252Line);
    int LineCount() const;
    std::string Line(int index) const;

    bool Modified() const;
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool InsertMode() const;

    // The editing commands of the window.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();
    void Undo();
    /// Deletes the selection as one change, also while read-only.
    void DeleteSelection();
    bool SelAvail() const;

    bool CanCut() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanUndo() const;

    /// Attaches a highlighter (or none); it must outlive its attachment.
    void SetHighlighter(TCustomHighlighter* highlighter);
    TCustomHighlighter* Highlighter() const;

    /// Runs before the key table with the virtual key code and shift state;
    /// it may change the key or set it to 0 to swallow it.
    std::function<void(std::uint16_t& key, TShiftState shift)> OnKeyDown;

    /// The help text for the word at a place (shown as a tooltip when the
    /// mouse rests on it, and at the caret on `ecContextHelp` until the caret
    /// moves, the view scrolls or a key is pressed); empty for none.
    std::function<QString(TTextPos pos)> HelpAt;
    /// The tooltip at a viewport point: the line marks' texts in the gutter,
    /// the help of the word in the text.
    QString ToolTipAt(const QPoint& viewportPoint) const;

    TEditorEngine& Engine() { return *engine_; }
    const TEditorEngine& Engine() const { return *engine_; }

    /// The document place under a viewport point (the caret may stand past a line's end).
    TTextPos PositionAt(const QPointF& viewportPoint) const;
    /// The viewport rectangle of the character cell at a place.
    QRect CellRect(TTextPos pos) const;
    /// The document as one text for assistive technology: character offsets
    /// with one line feed between lines.
    int TextOffset(TTextPos pos) const;
    /// The place at an offset; offsets outside the text give its start or end.
    TTextPos TextPosition(int offset) const;
    int TextLength() const;
    /// Line numbers in the gutter, which widens for them; none at first.
    void SetLineNumbers(bool shown);
    bool LineNumbers() const { return lineNumbers_; }
    /// The gutter's width: wider with line numbers.
    int GutterWidth() const { return view_.GutterWidth(); }

    /// The first display column shown (the view follows the caret sideways).
    std::int32_t LeftColumn() const { return view_.leftColumn.Value(); }

    QSize sizeHint() const override;

signals:
    /// Selection, caret, insert mode, read-only, modified flag, undo history or
    /// clipboard changed: enabled states and status texts need a look.
    void StateChanged();
    /// A command run by a key, the mouse or an input method raised an error
    /// (a clipboard that cannot be used, say); the editor is as the command
    /// left it before failing. The window shows `message` in its error box.
    void CommandFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    /// Runs the engine calls of an event handler. An error they raise is
    /// reported through `CommandFailed` and goes no further: it must not
    /// unwind through the toolkit's frames, which are built without exception
    /// support.
    template <class Handler> void ReportingErrors(Handler&& handler);

    void EditorChanged(const TEditorChange& change) override;
    void Remeasure();
    void UpdateScrollBar();
    void FollowCaretSideways();
    void UpdateGutterWidth();
    void RepaintLines(std::int32_t first, std::int32_t last);
    void RestartCaretBlink();
    void ShowScrollHint();
    void NotifyAccessibility(const TEditorChange& change);
    void ShowHelpAtCaret();
    void ShowToolTip(const QPoint& globalPos, const QString& text);
    bool InSelection(TTextPos pos) const;

    std::unique_ptr<TEditorEngine> engine_;
    TQtClipboard clipboard_;
    TSourceEditPainter painter_;
    TViewGeometry view_;
    mutable TTextOffsets textOffsets_; // counted on demand, so mutable
    THelpPopup* helpPopup_;
    QTimer caretBlink_;
    QTimer stateScan_; // scans the states of a loaded file's lines between events
    bool caretShown_ = true;
    bool lineNumbers_ = false;
    bool syncingScrollBar_ = false;
    std::int32_t caretLine_ = 0; // the line that shows the caret

    // Mouse: selecting by dragging, or dragging the selection to a new place.
    bool selecting_ = false;
    bool dragPending_ = false;
    QPoint dragStart_;
    std::optional<TTextPos> dropTarget_;
};

} // namespace quorvel
