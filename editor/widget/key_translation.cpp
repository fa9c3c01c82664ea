#include "editor/widget/key_translation.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace quorvel {

namespace {

struct TKeyMapping {
    int qtKey;
    std::uint16_t virtualKey;
};

// Keys whose virtual key code is not their Qt key value. Letters and digits
// share their codes (the Latin capitals and ASCII digits) and need no entry.
constexpr std::array kKeyMappings = {
    TKeyMapping{Qt::Key_Backspace, vk::Back},
    TKeyMapping{Qt::Key_Tab, vk::Tab},
    TKeyMapping{Qt::Key_Backtab, vk::Tab},
    TKeyMapping{Qt::Key_Return, vk::Return},
    TKeyMapping{Qt::Key_Enter, vk::Return},
    TKeyMapping{Qt::Key_Escape, vk::Escape},
    TKeyMapping{Qt::Key_Space, vk::Space},
    TKeyMapping{Qt::Key_PageUp, vk::Prior},
    TKeyMapping{Qt::Key_PageDown, vk::Next},
    TKeyMapping{Qt::Key_End, vk::End},
    TKeyMapping{Qt::Key_Home, vk::Home},
    TKeyMapping{Qt::Key_Left, vk::Left},
    TKeyMapping{Qt::Key_Up, vk::Up},
    TKeyMapping{Qt::Key_Right, vk::Right},
    TKeyMapping{Qt::Key_Down, vk::Down},
    TKeyMapping{Qt::Key_Insert, vk::Insert},
    TKeyMapping{Qt::Key_Delete, vk::Delete},
    TKeyMapping{Qt::Key_Pause, 19},
    TKeyMapping{Qt::Key_CapsLock, 20},
    TKeyMapping{Qt::Key_Print, 44},
    TKeyMapping{Qt::Key_Shift, 16},
    TKeyMapping{Qt::Key_Control, 17},
    TKeyMapping{Qt::Key_Alt, 18},
    TKeyMapping{Qt::Key_Menu, 93},
    TKeyMapping{Qt::Key_Semicolon, 0xBA},
    TKeyMapping{Qt::Key_Plus, 0xBB},
    TKeyMapping{Qt::Key_Equal, 0xBB},
    TKeyMapping{Qt::Key_Comma, 0xBC},
    TKeyMapping{Qt::Key_Minus, 0xBD},
    TKeyMapping{Qt::Key_Period, 0xBE},
    TKeyMapping{Qt::Key_Slash, 0xBF},
    TKeyMapping{Qt::Key_QuoteLeft, 0xC0},
    TKeyMapping{Qt::Key_BracketLeft, 0xDB},
    TKeyMapping{Qt::Key_Backslash, 0xDC},
    TKeyMapping{Qt::Key_BracketRight, 0xDD},
    TKeyMapping{Qt::Key_Apostrophe, 0xDE},
    TKeyMapping{Qt::Key_NumberSign, 0xBF},
    TKeyMapping{Qt::Key_Less, 0xE2},
};

// The digit row as the symbols that Shift puts on it (US layout, then the
// German symbols that differ), for platforms that report Ctrl+Shift+3 as the
// symbol and give no hardware key code.
constexpr std::array<std::pair<int, char>, 14> kShiftedDigits = {{
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_QuoteDbl, '2'},
    {Qt::Key_section, '3'},
    {Qt::Key_Slash, '7'},
    {Qt::Key_Equal, '0'},
}};

std::uint16_t VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(vk::F1 + (qtKey - Qt::Key_F1));
    for (const TKeyMapping& mapping : kKeyMappings)
        if (mapping.qtKey == qtKey)
            return mapping.virtualKey;
    return 0;
}

// X11 and Wayland report the hardware key of the digit row as key codes 10 to
// 19 ("1" to "9", "0"), whatever the layout puts on it.
std::uint16_t DigitRowKey(const QKeyEvent& event) {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return 0;
    const quint32 code = event.nativeScanCode();
    if (code < 10 || code > 19)
        return 0;
    return static_cast<std::uint16_t>(code == 19 ? '0' : '1' + (code - 10));
}

// Only when Ctrl is held as well: then a digit-row symbol means a bookmark key.
std::uint16_t ShiftedDigitKey(const QKeyEvent& event) {
    if (const std::uint16_t key = DigitRowKey(event))
        return key;
    for (const auto& [qtKey, digit] : kShiftedDigits)
        if (qtKey == event.key())
            return static_cast<std::uint16_t>(digit);
    return 0;
}

/// The shift state of the keyboard modifiers and the mouse buttons held.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

} // namespace

TKeyPress TranslateKey(const QKeyEvent& event) {
    TKeyPress press;
    press.shift = ShiftStateOf(event.modifiers(), QGuiApplication::mouseButtons());
    // Windows hands over the virtual key code itself.
    if (QGuiApplication::platformName() == QLatin1String("windows") &&
        event.nativeVirtualKey() > 0 && event.nativeVirtualKey() < 256) {
        press.key = static_cast<std::uint16_t>(event.nativeVirtualKey());
        return press;
    }
    // Shift+Tab arrives as its own key; the table knows it as Tab with Shift.
    if (event.key() == Qt::Key_Backtab)
        press.shift |= ssShift;
    const bool ctrlShift = (press.shift & ssCtrl) && (press.shift & ssShift);
    if (ctrlShift) {
        if (const std::uint16_t digit = ShiftedDigitKey(event)) {
            press.key = digit;
            return press;
        }
    }
    if ((event.modifiers() & Qt::KeypadModifier) && event.key() >= Qt::Key_0 &&
        event.key() <= Qt::Key_9) {
        press.key = static_cast<std::uint16_t>(0x60 + (event.key() - Qt::Key_0));
        return press;
    }
    press.key = VirtualKeyOf(event.key());
    return press;
}

} // namespace quorvel
