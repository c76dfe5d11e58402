/*
 * Thins out the texts a line edit has to show. SetText stores each one at once and shows it if the
 * last showing is over 40 ms old; otherwise a one-shot timer shows whichever text is newest when
 * it fires. GetText can therefore be ahead of the edit. ShowText stops the timer and restarts the
 * clock.
 */
#include "ui/EditProgress.h"

#include <QLineEdit>

namespace chordmill {

namespace {

constexpr int kRefreshMilliseconds = 40;

}  // namespace

TEditProgress::TEditProgress(QLineEdit& edit) : edit_(edit), text_(edit.text().toStdString()) {
    pendingText_.setSingleShot(true);
    pendingText_.setInterval(kRefreshMilliseconds);
    QObject::connect(&pendingText_, &QTimer::timeout, [this] { ShowText(); });
}

void TEditProgress::SetText(const String& text) {
    text_ = text;
    if (!sinceShown_.isValid() || sinceShown_.hasExpired(kRefreshMilliseconds)) {
        ShowText();
    } else if (!pendingText_.isActive()) {
        // A running timer is left alone, as restarting it with each text would put off the showing
        // while texts keep coming.
        pendingText_.start();
    }
}

Color TEditProgress::GetColor() const {
    // rgb() carries alpha in its top byte; without the mask no 0xRRGGBB colour would compare equal
    // in SetColor.
    return edit_.palette().color(QPalette::Base).rgb() & 0xFFFFFF;
}

void TEditProgress::SetColor(Color color) {
    // The reader sets the colour for every line; a new palette each time would cost more
    // than the line.
    if (color == GetColor()) {
        return;
    }
    QPalette palette = edit_.palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(color));
    edit_.setPalette(palette);
}

void TEditProgress::Clear() {
    text_.clear();
    ShowText();
}

void TEditProgress::Flush() {
    if (pendingText_.isActive()) {
        ShowText();
    }
}

void TEditProgress::ShowText() {
    pendingText_.stop();
    edit_.setText(QString::fromStdString(text_));
    sinceShown_.start();
}

}  // namespace chordmill
