/*
 * Rations event handling with a counter in front of a clock: after Restart the 256th ask is the
 * first that can answer true.
 */
#include "ui/EventPump.h"

namespace {

constexpr std::uint32_t kAsksPerClockRead = 256;
constexpr auto kEventInterval = std::chrono::milliseconds(20);

}  // namespace

void TEventPump::Restart() {
    asks_ = 0;
    restarted_ = true;
}

bool TEventPump::Due() {
    // The count may wrap: 2^32 is a multiple of 256, so the rhythm holds.
    if (++asks_ % kAsksPerClockRead != 0) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!restarted_ && now - lastEvents_ < kEventInterval) {
        return false;
    }
    restarted_ = false;
    lastEvents_ = now;
    return true;
}
