/*
 * Puts editor text on the system clipboard and reads it back through Qt. Text goes out as plain
 * text converted from code page 1252, and beside it the editor's own block travels as raw bytes
 * under a private format. Reading returns plain text as code page 1252 bytes and the block
 * unchanged. Each query returns nothing when there is no clipboard or no data of that kind.
 */
#include "editor/widget/qt_clipboard.h"

#include "editor/widget/cp1252_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <limits>
#include <memory>

namespace quorvel {

const char* const TQtClipboard::kEditorBlockFormat = "application/x-quorvel-editor-block";

namespace {

const QMimeData* ClipboardData() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

bool TQtClipboard::SetContent(const TTextPieces& plainText, std::string_view editorBlock) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // The text is converted once, straight into the string the clipboard
    // keeps: a large selection is held once, in the one form the platform
    // needs, and never as a joined copy beside it.
    std::size_t size = 0;
    // The pieces are visited twice, first only to add up their length and then to convert them, so
    // plainText must yield the same pieces both times.
    plainText([&size](std::string_view piece) { size += piece.size(); });
    // A text too large for the Qt string is refused, and the call returns false.
    if (size > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max() / 2))
        return false;
    // Each byte becomes exactly one character, so the second pass fills this string to its end.
    QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
    QChar* out = text.data();
    plainText([&out](std::string_view piece) { out = Cp1252ToQChars(piece, out); });
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    // The block is stored byte for byte, so the same bytes come back from EditorBlock.
    data->setData(QLatin1String(kEditorBlockFormat),
                  QByteArray(editorBlock.data(), static_cast<qsizetype>(editorBlock.size())));
    clipboard->setMimeData(data.release()); // the clipboard takes it over
    return true;
}

bool TQtClipboard::HasText() const {
    const QMimeData* data = ClipboardData();
    return data && data->hasText();
}

bool TQtClipboard::HasEditorBlock() const {
    const QMimeData* data = ClipboardData();
    return data && data->hasFormat(QLatin1String(kEditorBlockFormat));
}

std::optional<std::string> TQtClipboard::Text() const {
    const QMimeData* data = ClipboardData();
    if (!data || !data->hasText())
        return std::nullopt;
    // Characters the code page cannot hold come back as "?".
    return QStringToCp1252(data->text());
}

std::optional<std::string> TQtClipboard::EditorBlock() const {
    const QMimeData* data = ClipboardData();
    if (!data || !data->hasFormat(QLatin1String(kEditorBlockFormat)))
        return std::nullopt;
    return data->data(QLatin1String(kEditorBlockFormat)).toStdString();
}

} // namespace quorvel
