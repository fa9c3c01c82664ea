#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

/// Code page 1252 bytes as a Qt string, one character per byte. The five bytes
/// the code page leaves undefined become the C1 controls of the same value, so
/// they survive the way back.
QString Cp1252ToQString(std::string_view bytes);

/// The same, written to `out`, one character per byte; returns the end.
QChar* Cp1252ToQChars(std::string_view bytes, QChar* out);

/// A Qt string as code page 1252 bytes; a character the code page cannot hold
/// (a surrogate pair counts as one) becomes "?".
std::string QStringToCp1252(const QString& text);

/// The first character of `text` that code page 1252 cannot hold (a
/// surrogate pair as one), or none when every character fits.
std::optional<QString> CharOutsideCp1252(const QString& text);

/// Text that a key press or an input method commits, as the bytes to type:
/// like QStringToCp1252, but control characters (below 32, 127) are dropped,
/// since typing never inserts them.
std::string TypedCp1252(const QString& text);

} // namespace quorvel
