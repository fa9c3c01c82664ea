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

std::string QStringToCp1252(const QString& text) {
    // Walked in place: a pasted text can be large, and a list of its code
    // points would be twice its size again.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* it = text.constData();
    const QChar* const end = it + text.size();
    while (it != end) {
        char32_t codePoint = it->unicode();
        if (it->isHighSurrogate() && it + 1 != end && it[1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(it[0], it[1]);
            ++it;
        }
        ++it;
        const auto byte = UnicodeToCp1252(codePoint);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

std::string TypedCp1252(const QString& text) {
    std::string bytes = QStringToCp1252(text);
    std::erase_if(bytes, [](char c) { return !IsTypedChar(static_cast<unsigned char>(c)); });
    return bytes;
}

} // namespace quorvel
