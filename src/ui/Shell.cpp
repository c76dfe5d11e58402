#include "ui/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <utility>

namespace {

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlOpener& CurrentOpener() {
    static UrlOpener opener = OpenWithDesktop;
    return opener;
}

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    if (!opener) {
        opener = OpenWithDesktop;
    }
    return std::exchange(CurrentOpener(), std::move(opener));
}

void OpenInShell(const QUrl& url) {
    CurrentOpener()(url);
}

QUrl HelpPageUrl() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/chordmill-help.html");
}
