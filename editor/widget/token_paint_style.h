#pragma once

#include "editor/core/token_attributes.h"

#include <QColor>
#include <QFont>

namespace quorvel {

/// A colour of the 0x00BBGGRR layout as a QColor; the none colour gives
/// `fallback`, so callers say once what "none" stands for.
QColor ToQColor(TColor colour, const QColor& fallback);

/// A QColor in the 0x00BBGGRR layout (its alpha dropped).
TColor ToTColor(const QColor& colour);

/// The editor font with a record's font styles.
QFont FontWithStyles(const QFont& baseFont, TFontStyles styles);

} // namespace quorvel
