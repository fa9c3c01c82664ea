#pragma once

#include "core/token_attributes.h"

#include <QColor>
#include <QFont>

namespace quorvel {

/// A colour of the 0x00BBGGRR layout as a QColor; the none colour gives
/// `fallback`, so callers say once what "none" stands for.
QColor ToQColor(TColor colour, const QColor& fallback);

/// The editor font with a record's font styles.
QFont FontWithStyles(const QFont& baseFont, TFontStyles styles);

/// How a token is drawn: its colours with the none colour resolved, and its
/// font styles (the painter keeps one font per style combination).
struct TTokenPaintStyle {
    QColor foreground;
    QColor background;
    TFontStyles styles;
};

/// Resolves a style record for painting. A none foreground stands for
/// `textColour`, a none background for `fillColour`; without a record the
/// token is plain text in those colours.
TTokenPaintStyle PaintStyleOf(const TTokenAttributes* style, const QColor& textColour,
                              const QColor& fillColour);

} // namespace quorvel
