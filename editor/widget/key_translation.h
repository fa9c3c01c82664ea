#pragma once

#include "editor/core/key_codes.h"

#include <QKeyEvent>

#include <cstdint>

namespace quorvel {

/// A key press in the terms of the key table: virtual key code and shift state.
struct TKeyPress {
    std::uint16_t key = 0; ///< 0 where the key has no virtual key code
    TShiftState shift = 0;
};

/// Translates a Qt key event to the virtual key code and shift state that the
/// key table and the key-down hook use.
TKeyPress TranslateKey(const QKeyEvent& event);

} // namespace quorvel
