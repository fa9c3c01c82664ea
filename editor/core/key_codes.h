#pragma once

#include <cstdint>

namespace quorvel {

/// A shortcut value: the low byte is a virtual key code, and the bits below
/// carry the modifiers. This is how the key table stores its keys.
using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

/// The shift state given to key-down hooks: modifier keys and mouse buttons held.
enum TShiftFlag : std::uint8_t {
    ssShift = 1U << 0,
    ssAlt = 1U << 1,
    ssCtrl = 1U << 2,
    ssLeft = 1U << 3,
    ssRight = 1U << 4,
    ssMiddle = 1U << 5,
};
using TShiftState = std::uint8_t;

/// The virtual key codes the key table uses.
namespace vk {
inline constexpr std::uint16_t Back = 8;
inline constexpr std::uint16_t Tab = 9;
inline constexpr std::uint16_t Return = 13;
inline constexpr std::uint16_t Escape = 27;
inline constexpr std::uint16_t Space = 32;
inline constexpr std::uint16_t Prior = 33; // Page Up
inline constexpr std::uint16_t Next = 34;  // Page Down
inline constexpr std::uint16_t End = 35;
inline constexpr std::uint16_t Home = 36;
inline constexpr std::uint16_t Left = 37;
inline constexpr std::uint16_t Up = 38;
inline constexpr std::uint16_t Right = 39;
inline constexpr std::uint16_t Down = 40;
inline constexpr std::uint16_t Insert = 45;
inline constexpr std::uint16_t Delete = 46;
inline constexpr std::uint16_t Digit0 = '0';  // '0' to '9' are 48 to 57
inline constexpr std::uint16_t LetterA = 'A'; // 'A' to 'Z' are 65 to 90
inline constexpr std::uint16_t F1 = 112;
inline constexpr std::uint16_t F3 = 114;
} // namespace vk

constexpr TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
    return static_cast<TShortCut>((key & 0xFF) | ((shift & ssShift) ? scShift : 0) |
                                  ((shift & ssCtrl) ? scCtrl : 0) | ((shift & ssAlt) ? scAlt : 0));
}

} // namespace quorvel
