#include "editor/widget/cp1252_text.h"

#include "editor/core/code_page_1252.h"
#include "editor/core/key_table.h"

namespace quorvel {

QString Cp1252ToQString(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    Cp1252ToQChars(bytes, text.data());
    return text;
}

QChar* Cp1252ToQChars(std::string_view bytes, QChar* out) {
    for (const char c : bytes)
        *out++ = QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

/// Calls `take` with each character of `text` and where it stands (a
/// surrogate pair as one character of two units) until `take` returns false.
template <class Take> void ForEachCodePoint(const QString& text, Take&& take) {
    // Walked in place: a pasted text can be large, and a list of its code
    // points would be twice its size again.
    const QChar* it = text.constData();
    const QChar* const end = it + text.size();
    while (it != end) {
        const QChar* const at = it;
        char32_t codePoint = it->unicode();
        if (it->isHighSurrogate() && it + 1 != end && it[1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(it[0], it[1]);
            ++it;
        }
        ++it;
        if (!take(codePoint, at, it))
            return;
    }
}

} // namespace

std::string QStringToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    ForEachCodePoint(text, [&](char32_t codePoint, const QChar*, const QChar*) {
        const auto byte = UnicodeToCp1252(codePoint);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
        return true;
    });
    return bytes;
}

std::optional<QString> CharOutsideCp1252(const QString& text) {
    std::optional<QString> outside;
    ForEachCodePoint(text, [&](char32_t codePoint, const QChar* from, const QChar* to) {
        if (UnicodeToCp1252(codePoint))
            return true;
        outside = QString(from, to - from);
        return false;
    });
    return outside;
}

std::string TypedCp1252(const QString& text) {
    std::string bytes = QStringToCp1252(text);
    std::erase_if(bytes, [](char c) { return !IsTypedChar(static_cast<unsigned char>(c)); });
    return bytes;
}

} // namespace quorvel
