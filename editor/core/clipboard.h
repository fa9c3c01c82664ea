#pragma once

#include "text_pieces.h"
#include "text_pos.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

/// Raised when the clipboard cannot be written ("Clipboard copy operation
/// failed") or the editor's own block on it cannot be read ("Clipboard paste
/// operation failed.").
class EClipboardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kClipboardCopyFailed = "Clipboard copy operation failed";
inline constexpr std::string_view kClipboardPasteFailed = "Clipboard paste operation failed.";

/// The system clipboard as the editor sees it. Text is code page 1252 bytes;
/// the editor puts LF between lines and takes any line breaks of other
/// programs as loading does. The widget converts to and from the platform. The
/// editor block is a short opaque byte string that the widget stores beside
/// the plain text under a format of its own: it tells that the text came from
/// this editor and how it was selected.
class TClipboard {
public:
    /// Puts both formats on the clipboard; false when the clipboard cannot be used.
    virtual bool SetContent(const TTextPieces& plainText, std::string_view editorBlock) = 0;
    virtual bool HasText() const = 0;
    virtual bool HasEditorBlock() const = 0;
    /// The plain text, or none when the clipboard holds no text.
    virtual std::optional<std::string> Text() const = 0;
    /// The editor block, or none when the clipboard holds none.
    virtual std::optional<std::string> EditorBlock() const = 0;

protected:
    ~TClipboard() = default;
};

/// What a copied block is: its text (LF between lines) and how it was selected.
struct TClipboardBlock {
    TSelectionMode mode = TSelectionMode::smNormal;
    std::string text;
};

/// The editor block for text selected in `mode`. It holds the mode only: the
/// text travels once, as the plain text beside it.
std::string EncodeClipboardBlock(TSelectionMode mode);

/// The selection mode held in `bytes`; throws EClipboardError with the paste
/// message when the bytes are not a block of this editor.
TSelectionMode DecodeClipboardBlock(std::string_view bytes);

} // namespace quorvel
