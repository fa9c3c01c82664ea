#include "system_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace quorvel {

std::string MessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* const value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool WantsGermanSystemTexts(std::string_view messagesLocale) {
    // The language is what stands before the territory, the encoding and the
    // modifier: "de_AT.UTF-8@euro" is German, "C.UTF-8" is no language.
    const std::string_view language = messagesLocale.substr(0, messagesLocale.find_first_of("_.@"));
    return language.empty() || language == "C" || language == "POSIX" || language == "de";
}

bool InstallGermanSystemTexts(QCoreApplication& application, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), folder))
        return false;
    translator->setParent(&application); // lives as long as the texts it gives
    QCoreApplication::installTranslator(translator.release());
    return true;
}

void InstallSystemTexts(QCoreApplication& application) {
    if (WantsGermanSystemTexts(MessagesLocale()))
        InstallGermanSystemTexts(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace quorvel
