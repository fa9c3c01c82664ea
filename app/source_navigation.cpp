/*
 * Moves the caret for line, definition and include jumps, and keeps a stack of where each jump
 * started so that GoBack can return. Each successful jump pushes one TJumpStart with the current
 * file and caret. GoBack pops one, and reopens that file through the document session when the
 * editor now shows another. A failed lookup is reported in an information box and pushes nothing.
 */
#include "source_navigation.h"

#include "document_session.h"

#include "assembly/include_search.h"
#include "dialogs/goto_line_dialog.h"
#include "editor/core/code_page_1252.h"
#include "editor/core/definition_lookup.h"
#include "editor/core/message_excerpt.h"
#include "editor/widget/cp1252_text.h"
#include "editor/widget/source_edit.h"

#include <QMessageBox>

#include <algorithm>

namespace quorvel {

namespace {

/// Puts the caret at `pos` and shows its line in the middle of the view.
void ShowInMiddle(TEditorEngine& engine, TTextPos pos) {
    engine.MoveCaretTo(pos);
    engine.SetTopLine(std::max(0, pos.line - engine.LinesInWindow() / 2));
}

/// Document text as a message quotes it.
QString Quoted(std::string_view text) {
    return Cp1252ToQString(MessageExcerpt(text));
}

} // namespace

TSourceNavigation::TSourceNavigation(TSourceEdit& editor, QWidget& window,
                                     TDocumentSession& document)
    : QObject(&window), deviceFolder(kDeviceFolder), editor_(editor), window_(window),
      document_(document) {}

void TSourceNavigation::JumpTo(TTextPos pos) {
    TEditorEngine& engine = editor_.Engine();
    // The start is recorded before the caret moves, so GoBack returns to where the caret was.
    jumpStarts_.push_back({document_.File(), engine.CaretPos()});
    ShowInMiddle(engine, pos);
}

void TSourceNavigation::GoToLine() {
    const TEditorEngine& engine = editor_.Engine();
    const int count = std::max(1, editor_.LineCount());
    const std::optional<int> line =
        TGotoLineDialog::Ask(std::min(engine.CaretPos().line + 1, count), count, &window_);
    if (line)
        JumpTo({*line - 1, 0});
}

void TSourceNavigation::GoToDefinition() {
    const TEditorEngine& engine = editor_.Engine();
    const TTextPos caret = engine.CaretPos();
    const std::string_view line = engine.Lines()[caret.line];
    // On an include line, the first included name is opened and any name under the caret is
    // ignored.
    if (const std::vector<std::string> included = IncludedNames(line); !included.empty()) {
        OpenIncludedFile(included.front());
        return;
    }
    const std::string_view name = NameAt(line, caret.column);
    if (name.empty())
        return;
    // Over-long names are refused before any search, with a message that states the limit.
    if (name.size() > kLongestLookedUpName) {
        Tell(QStringLiteral("„%1“ ist zu lang für einen Namen: gesucht wird nur nach Namen mit "
                            "bis zu %2 Zeichen.")
                 .arg(Quoted(name))
                 .arg(kLongestLookedUpName));
        return;
    }
    if (const std::optional<TTextPos> found = FindDefinition(engine.Document(), name, caret))
        JumpTo(*found);
    else
        Tell(QStringLiteral("Keine Definition von „%1“ gefunden.").arg(Quoted(name)));
}

void TSourceNavigation::OpenIncludedFile(const std::string& name) {
    // The start is taken before OpenFile switches the document, since afterwards the file and
    // caret belong to the included file.
    const TJumpStart start{document_.File(), editor_.Engine().CaretPos()};
    // The name is text of the document; file names are UTF-8.
    const std::optional<TFoundInclude> found =
        TIncludeSearch(IncludeFolders(start.file, deviceFolder)).Find(Cp1252ToUtf8(name));
    if (!found) {
        Tell(QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(Quoted(name)));
        return;
    }
    // Going back reopens the including file; a document without a file
    // cannot be reopened.
    if (document_.OpenFile(found->file) && !start.file.empty())
        jumpStarts_.push_back(start);
}

void TSourceNavigation::GoBack() {
    if (jumpStarts_.empty())
        return;
    // The start is popped before any reopening, so one whose file can no longer be opened is
    // dropped rather than offered again.
    const TJumpStart start = jumpStarts_.back();
    jumpStarts_.pop_back();
    if (!start.file.empty() && start.file != document_.File()) {
        // Left for an included file: the including one comes back, as
        // "Ö&ffnen" would bring it.
        if (!document_.OpenFile(start.file))
            return;
    }
    ShowInMiddle(editor_.Engine(), start.caret);
}

void TSourceNavigation::Tell(const QString& message) {
    QMessageBox::information(&window_, QStringLiteral("Gehe zu Definition"), message);
}

} // namespace quorvel
