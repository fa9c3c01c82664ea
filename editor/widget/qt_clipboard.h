#pragma once

#include "editor/core/clipboard.h"

namespace quorvel {

/// The system clipboard through Qt: plain text for every program, and beside
/// it the editor's own block under a format of its own, so that a column
/// block pastes as a column again.
class TQtClipboard final : public TClipboard {
public:
    /// The format under which the editor block travels.
    static const char* const kEditorBlockFormat;

    bool SetContent(const TTextPieces& plainText, std::string_view editorBlock) override;
    bool HasText() const override;
    bool HasEditorBlock() const override;
    std::optional<std::string> Text() const override;
    std::optional<std::string> EditorBlock() const override;
};

} // namespace quorvel
