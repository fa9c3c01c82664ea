#pragma once

#include <QString>

#include <string>
#include <string_view>

class QCoreApplication;

namespace quorvel {

/// The locale that decides the language of messages: the first of LC_ALL,
/// LC_MESSAGES and LANG that is set and not empty; empty when none is.
std::string MessagesLocale();

/// Whether the toolkit's own texts (file, print and message dialogs, the
/// standard buttons) should be German for a messages locale such as
/// "de_DE.UTF-8": so for German, and for none ("", "C", "POSIX"), since the
/// program itself speaks German.
bool WantsGermanSystemTexts(std::string_view messagesLocale);

/// Installs the toolkit's German translations from `folder` on the
/// application. A folder without them leaves the toolkit's texts English, and
/// that is no fault to report: the translations are a package of their own.
bool InstallGermanSystemTexts(QCoreApplication& application, const QString& folder);

/// Installs the toolkit's German translations from the toolkit's own
/// translations folder when the messages locale wants them.
void InstallSystemTexts(QCoreApplication& application);

} // namespace quorvel
