#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace quorvel {

/// A colour in the 0x00BBGGRR layout (red in the low byte).
using TColor = std::int32_t;

/// The none colour: the editor paints its fill colour or its own text colour instead.
inline constexpr TColor clNone = 0x1FFFFFFF;

/// Font styles, bits 0 to 3 of one byte in this order.
enum class TFontStyle : std::uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

/// A set of font styles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr explicit TFontStyles(std::uint8_t bits) : bits_(bits & 0x0F) {}

    constexpr bool Has(TFontStyle style) const {
        return (bits_ >> static_cast<unsigned>(style)) & 1U;
    }
    constexpr void Include(TFontStyle style) {
        bits_ = static_cast<std::uint8_t>(bits_ | (1U << static_cast<unsigned>(style)));
    }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    std::uint8_t bits_ = 0;
};

/// A token's style record: name, colours and font styles. A new record has the
/// none colour for both colours and no font style.
class TTokenAttributes {
public:
    explicit TTokenAttributes(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    TColor Background() const { return background_; }
    void SetBackground(TColor colour) { background_ = colour; }

    TColor Foreground() const { return foreground_; }
    void SetForeground(TColor colour) { foreground_ = colour; }

    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }

private:
    std::string name_;
    TColor background_ = clNone;
    TColor foreground_ = clNone;
    TFontStyles style_;
};

} // namespace quorvel
