#include "file_replace.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>
#include <string>

namespace quorvel {

void ReplaceFileContent(const QString& fileName, std::string_view bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("Datei " + QDir::toNativeSeparators(fileName).toStdString() +
                                 " kann nicht erstellt werden");
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace quorvel
