#pragma once

#include <QUrl>
#include <functional>

// Opening a folder or a page goes through an opener that tests can replace, so they can
// check what would be opened without starting a file manager or a browser.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Installs opener and answers the one it replaces; an empty opener restores the desktop's.
UrlOpener SetUrlOpener(UrlOpener opener);
// Opens url with the desktop's handler. A failure is not reported, as nothing was changed.
void OpenInShell(const QUrl& url);

// The program's help page, installed beside the executable.
QUrl HelpPageUrl();
