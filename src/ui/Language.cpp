/*
 * Switches the translation while the program runs and matches the system's languages to the
 * available ones. InstallLanguage loads the new catalogue before it touches the old translator, so
 * a failed load changes nothing. The translator and the language code stay in function-local
 * statics between calls.
 */
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace chordmill {

namespace {

constexpr const char* kEnglish = "en";

QString& Installed() {
    static QString language;
    return language;
}

std::unique_ptr<QTranslator>& Translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString CatalogueOf(const QString& language) {
    return ":/translations/chordmill_" + language + ".qm";
}

}  // namespace

QStringList AvailableLanguages() {
    return {kEnglish, "ja"};
}

QString LanguageName(const QString& language) {
    if (language == kEnglish) {
        return "English";
    }
    return QLocale(language).nativeLanguageName();
}

QString SystemLanguage() {
    for (const QString& wanted : QLocale::system().uiLanguages()) {
        // Keeps the part before the first separator: "ja-JP" and "ja_JP" both give "ja". The
        // system's order of preference decides which match wins.
        const QString language = wanted.section('-', 0, 0).section('_', 0, 0);
        if (AvailableLanguages().contains(language)) {
            return language;
        }
    }
    return kEnglish;
}

bool InstallLanguage(const QString& language) {
    auto translator = std::make_unique<QTranslator>();
    if (language != kEnglish && !translator->load(CatalogueOf(language))) {
        return false;
    }
    if (Translator()) {
        // The application holds a plain pointer and doesn't own the translator, so it is taken out
        // before reset destroys it.
        QCoreApplication::removeTranslator(Translator().get());
    }
    Translator().reset();
    if (language != kEnglish) {
        QCoreApplication::installTranslator(translator.get());
        Translator() = std::move(translator);
    }
    Installed() = language;
    return true;
}

QString CurrentLanguage() {
    return Installed();
}

}  // namespace chordmill
