#pragma once

#include <chrono>

#include "platform/Progress.h"

namespace chordmill {

// Shows the reader's progress text on standard error, a few times a second at most, when
// standard error is a terminal; otherwise shows nothing.
class TerminalProgress : public ProgressControl {
  public:
    TerminalProgress();
    ~TerminalProgress() override;

    String GetText() const override { return text_; }
    void SetText(const String& text) override;
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }

    // Whether anything is shown at all: standard error is a terminal.
    bool Enabled() const { return enabled_; }

    // Counts the rows read and converted.
    void CountRow();
    void Clear();

  private:
    void Show(const String& text);

    bool enabled_;
    String text_;
    Color color_ = 0;
    int rowsConverted_ = 0;
    std::chrono::steady_clock::time_point lastShown_{};
    bool shown_ = false;
};

}  // namespace chordmill
