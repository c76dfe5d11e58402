#pragma once

#include <cstdint>
#include <functional>

#include "platform/String.h"

namespace chordmill {

// Colours as 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color clYellow = 0xFFFF00;

// The small part of a window control that a long reading shows its progress in.
class ProgressControl {
  public:
    virtual ~ProgressControl() = default;
    virtual String GetText() const = 0;
    virtual void SetText(const String& text) = 0;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

// Lets the front end handle pending events between lines (repaint, an abort button).
using MessagePump = std::function<void()>;

}  // namespace chordmill
