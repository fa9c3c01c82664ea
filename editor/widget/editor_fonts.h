#pragma once

#include <QFont>

namespace quorvel {

/// The text font: "Courier New", 13 pixels, or the system's fixed-pitch font
/// at that size where "Courier New" is not installed.
QFont EditorTextFont();

/// The gutter font: "Terminal", 11 pixels, with the same fallback.
QFont EditorGutterFont();

} // namespace quorvel
