#pragma once

#include <QList>
#include <QUrl>
#include <utility>

#include "ui/Shell.h"

namespace chordmill {

// Records what the window would open and puts the desktop's opener back afterwards.
class OpenedUrls {
  public:
    OpenedUrls()
        : previous_(SetUrlOpener([this](const QUrl& url) {
              urls.append(url);
              return true;
          })) {}
    ~OpenedUrls() { SetUrlOpener(std::move(previous_)); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    QList<QUrl> urls;

  private:
    UrlOpener previous_;
};

}  // namespace chordmill
