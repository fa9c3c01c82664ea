#include "widget/cp1252_text.h"

#include "core/code_page_1252.h"

#include <QList>

namespace quorvel {

QString Cp1252ToQString(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

namespace {

template <class Keep> std::string ToCp1252(const QString& text, Keep keep) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        if (!keep(codePoint))
            continue;
        const auto byte = UnicodeToCp1252(static_cast<char32_t>(codePoint));
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

} // namespace

std::string QStringToCp1252(const QString& text) {
    return ToCp1252(text, [](uint) { return true; });
}

std::string TypedCp1252(const QString& text) {
    return ToCp1252(text, [](uint codePoint) { return codePoint >= 32 && codePoint != 127; });
}

} // namespace quorvel
