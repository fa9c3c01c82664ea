#pragma once

#include "editor/core/clipboard.h"

#include <optional>
#include <string>

namespace quorvel::testing {

/// A clipboard in memory that can be told to fail.
class TFakeClipboard final : public TClipboard {
public:
    std::optional<std::string> text;
    std::optional<std::string> block;
    bool broken = false;

    bool SetContent(const TTextPieces& plainText, std::string_view editorBlock) override {
        if (broken)
            return false;
        text = JoinPieces(plainText);
        block = std::string(editorBlock);
        return true;
    }
    bool HasText() const override { return text.has_value(); }
    bool HasEditorBlock() const override { return block.has_value(); }
    std::optional<std::string> Text() const override { return text; }
    std::optional<std::string> EditorBlock() const override { return block; }

    /// Text from another program: no block of this editor beside it.
    void SetPlainText(std::string plain) {
        text = std::move(plain);
        block.reset();
    }
};

} // namespace quorvel::testing
