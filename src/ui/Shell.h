#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace chordmill {

// Opening a folder or a page goes through an opener that tests can replace, so they can
// check what would be opened without starting a file manager or a browser.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Installs opener and answers the one it replaces; an empty opener restores the desktop's.
UrlOpener SetUrlOpener(UrlOpener opener);
// Opens url with the desktop's handler; answers false when nothing could open it.
bool OpenInShell(const QUrl& url);
// Opens url; when nothing can, says so in a message that names what (a folder, a page) and
// where it is, so the user can open it another way.
void OpenOrExplain(const QUrl& url, const QString& what);

// The program's help page, installed beside the executable.
QUrl HelpPageUrl();

}  // namespace chordmill
