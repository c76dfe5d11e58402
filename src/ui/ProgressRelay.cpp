/*
 * Holds the latest text and colour between a worker and the window's thread. The setters store
 * values and flags under one mutex, and PassOn hands over the final state, so values overwritten
 * between two polls are not shown.
 */
#include "ui/ProgressRelay.h"

namespace chordmill {

TProgressRelay::TProgressRelay(ProgressControl& shown)
    : shown_(shown), text_(shown.GetText()), color_(shown.GetColor()) {}

String TProgressRelay::GetText() const {
    const std::lock_guard lock(mutex_);
    return text_;
}

void TProgressRelay::SetText(const String& text) {
    const std::lock_guard lock(mutex_);
    text_ = text;
    textChanged_ = true;
}

Color TProgressRelay::GetColor() const {
    const std::lock_guard lock(mutex_);
    return color_;
}

void TProgressRelay::SetColor(Color color) {
    const std::lock_guard lock(mutex_);
    // Once raised the flag stays until PassOn, even if the colour changes back before then.
    colorChanged_ = colorChanged_ || color != color_;
    color_ = color;
}

void TProgressRelay::PassOn() {
    String text;
    Color color = 0;
    bool textChanged = false;
    bool colorChanged = false;
    {
        const std::lock_guard lock(mutex_);
        text = text_;
        color = color_;
        textChanged = textChanged_;
        colorChanged = colorChanged_;
        textChanged_ = false;
        colorChanged_ = false;
    }
    // The lock is released by now, so a setter does not wait for the control to take its values.
    if (colorChanged) {
        shown_.SetColor(color);
    }
    if (textChanged) {
        shown_.SetText(text);
    }
}

}  // namespace chordmill
