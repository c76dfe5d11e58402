#pragma once

#include <mutex>

#include "platform/Progress.h"

namespace chordmill {

// Carries a worker thread's progress to a control of the window: the worker sets text and
// colour here under a lock, and the window's thread passes the latest on when it polls.
class TProgressRelay : public ProgressControl {
  public:
    // Starts with the text and colour that shown has now.
    explicit TProgressRelay(ProgressControl& shown);

    String GetText() const override;
    void SetText(const String& text) override;
    Color GetColor() const override;
    void SetColor(Color color) override;

    // On the window's thread: what changed since the last call goes to the shown control.
    void PassOn();

  private:
    ProgressControl& shown_;
    mutable std::mutex mutex_;
    String text_;
    Color color_;
    bool textChanged_ = false;
    bool colorChanged_ = false;
};

}  // namespace chordmill
