#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

/// A text handed over in pieces: calls the visitor with each piece in order.
/// A large selection reaches the clipboard this way without being joined
/// into one string first; the pieces can be walked more than once.
using TPieceVisitor = std::function<void(std::string_view)>;
using TTextPieces = std::function<void(const TPieceVisitor& visit)>;

/// The pieces joined into one string, allocated once.
inline std::string JoinPieces(const TTextPieces& pieces) {
    std::size_t size = 0;
    pieces([&size](std::string_view piece) { size += piece.size(); });
    std::string text;
    text.reserve(size);
    pieces([&text](std::string_view piece) { text += piece; });
    return text;
}

} // namespace quorvel
