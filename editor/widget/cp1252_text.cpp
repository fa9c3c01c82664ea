#include "widget/cp1252_text.h"

#include "core/code_page_1252.h"
#include "core/key_table.h"

#include <QList>

namespace quorvel {

QString Cp1252ToQString(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::string QStringToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const uint codePoint : text.toUcs4()) {
        const auto byte = UnicodeToCp1252(static_cast<char32_t>(codePoint));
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
