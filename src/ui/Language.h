#pragma once

#include <QString>
#include <QStringList>

namespace chordmill {

// The languages of the window: English, the language of the source texts, and those with a
// translation built into the program (translations/chordmill_<code>.ts).
QStringList AvailableLanguages();
// A language's name in itself: "English", "日本語".
QString LanguageName(const QString& language);
// The system's language if the window has it, else English.
QString SystemLanguage();
// Puts the window's own texts into language from now on; every window is told to retranslate.
// Answers false (and keeps the language) for one the program has no translation of.
bool InstallLanguage(const QString& language);
// The language installed last, empty before the first.
QString CurrentLanguage();

}  // namespace chordmill
