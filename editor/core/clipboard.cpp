#include "clipboard.h"

#include "line_breaks.h"

namespace quorvel {

namespace {
// A block is this tag, one letter for the mode, then the text.
constexpr std::string_view kBlockTag = "QuorvelBlock1:";

char ModeLetter(TSelectionMode mode) {
    switch (mode) {
    case TSelectionMode::smColumn:
        return 'C';
    case TSelectionMode::smLine:
        return 'L';
    case TSelectionMode::smNormal:
        break;
    }
    return 'N';
}
} // namespace

std::string EncodeClipboardBlock(const TClipboardBlock& block) {
    std::string bytes(kBlockTag);
    bytes += ModeLetter(block.mode);
    bytes += block.text;
    return bytes;
}

TClipboardBlock DecodeClipboardBlock(std::string_view bytes) {
    if (bytes.size() <= kBlockTag.size() || bytes.substr(0, kBlockTag.size()) != kBlockTag)
        throw TClipboardError(std::string(kClipboardPasteFailed));
    TClipboardBlock block;
    switch (bytes[kBlockTag.size()]) {
    case 'N':
        block.mode = TSelectionMode::smNormal;
        break;
    case 'C':
        block.mode = TSelectionMode::smColumn;
        break;
    case 'L':
        block.mode = TSelectionMode::smLine;
        break;
    default:
        throw TClipboardError(std::string(kClipboardPasteFailed));
    }
    // Another program may offer a block of this format too: its text is cut
    // as loading cuts a file, so no CR or NUL gets into a line.
    block.text = LfSeparated(bytes.substr(kBlockTag.size() + 1));
    return block;
}

} // namespace quorvel
