/*
 * Sends URLs to one replaceable opener that the whole process shares. SetUrlOpener swaps it,
 * OpenInShell calls it, and OpenOrExplain turns its false answer into a message.
 */
#include "ui/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <utility>

#include "platform/Messages.h"

namespace chordmill {

namespace {

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlOpener& CurrentOpener() {
    // Built at the first call, so an opener can be set before main without depending on the order
    // of static initialisation.
    static UrlOpener opener = OpenWithDesktop;
    return opener;
}

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    // An empty function would throw when called, so the stored opener is kept callable.
    if (!opener) {
        opener = OpenWithDesktop;
    }
    return std::exchange(CurrentOpener(), std::move(opener));
}

bool OpenInShell(const QUrl& url) {
    return CurrentOpener()(url);
}

void OpenOrExplain(const QUrl& url, const QString& what) {
    if (!OpenInShell(url)) {
        ShowMessageText(QCoreApplication::translate("chordmill::Shell",
                                                    "Nothing on this system could open %1. Open "
                                                    "it with a file manager or a browser: %2")
                            .arg(what, url.toDisplayString(QUrl::PreferLocalFile))
                            .toStdString());
    }
}

QUrl HelpPageUrl() {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/chordmill-help.html");
}

}  // namespace chordmill
