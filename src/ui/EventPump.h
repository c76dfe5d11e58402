#pragma once

#include <chrono>
#include <cstdint>

// Decides when a long run on the window's thread hands pending events to Qt. The run asks
// once per line; the clock is read only every 256 asks and events are handled at most every
// 20 ms, so a million-line run spends its time on the lines while the window still repaints
// and its buttons still answer.
class TEventPump {
  public:
    // The next look at the clock says yes, so each stage of a run shows itself early.
    void Restart();
    // Answers true when the caller should handle events now.
    bool Due();

  private:
    std::uint32_t asks_ = 0;
    bool restarted_ = true;
    std::chrono::steady_clock::time_point lastEvents_;
};
