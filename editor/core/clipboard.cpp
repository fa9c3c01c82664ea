/*
 * Builds and reads the editor block, which is the tag followed by one mode letter. Decoding
 * accepts only that exact length and tag, and throws the paste error for anything else.
 */
#include "clipboard.h"

namespace quorvel {

namespace {
// A block is this tag and one letter for the mode.
constexpr std::string_view kBlockTag = "QuorvelBlock2:";

char ModeLetter(TSelectionMode mode) {
    switch (mode) {
    case TSelectionMode::smColumn:
        return 'C';
    case TSelectionMode::smLine:
        return 'L';
    case TSelectionMode::smNormal:
        break;
    }
    // smNormal and any value outside the enum both end here as 'N'.
    return 'N';
}
} // namespace

std::string EncodeClipboardBlock(TSelectionMode mode) {
    std::string bytes(kBlockTag);
    bytes += ModeLetter(mode);
    return bytes;
}

TSelectionMode DecodeClipboardBlock(std::string_view bytes) {
    if (bytes.size() == kBlockTag.size() + 1 && bytes.substr(0, kBlockTag.size()) == kBlockTag) {
        switch (bytes.back()) {
        case 'N':
            return TSelectionMode::smNormal;
        case 'C':
            return TSelectionMode::smColumn;
        case 'L':
            return TSelectionMode::smLine;
        default:
            break;
        }
    }
    // An unknown letter, a wrong length or a missing tag all lead here.
    throw EClipboardError(std::string(kClipboardPasteFailed));
}

} // namespace quorvel
