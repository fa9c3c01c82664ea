#include "file_replace.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace quorvel {

bool ReplaceFile(const QString& fileName, const std::function<bool(QIODevice& file)>& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("Datei " + QDir::toNativeSeparators(fileName).toStdString() +
                                 " kann nicht erstellt werden");
    }
    // Not committed, the temporary file is removed with `file`.
    if (!write(file))
        return false;
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    return true;
}

void ReplaceFileContent(const QString& fileName, std::string_view bytes) {
    ReplaceFile(fileName, [bytes](QIODevice& file) {
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(bytes.data(), size) != size)
            throw std::runtime_error(file.errorString().toStdString());
        return true;
    });
}

} // namespace quorvel
