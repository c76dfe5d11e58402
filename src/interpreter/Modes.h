#pragma once

#include <cstdint>

namespace chordmill {

// The motion mode of a block, from its G code (G00, G01, G02, G03; G33 and anything else
// moves by none of these rules).
enum class Motion : std::uint8_t { Rapid, Feed, ClockwiseArc, CounterClockwiseArc, Other };

constexpr Motion MotionOf(int gCode) {
    switch (gCode) {
        case 0:
            return Motion::Rapid;
        case 1:
            return Motion::Feed;
        case 2:
            return Motion::ClockwiseArc;
        case 3:
            return Motion::CounterClockwiseArc;
        default:
            return Motion::Other;
    }
}

constexpr bool IsArc(Motion motion) {
    return motion == Motion::ClockwiseArc || motion == Motion::CounterClockwiseArc;
}

// Whether axis words give positions (G90) or distances from the last position (G91).
enum class DistanceMode : std::uint8_t { Absolute, Incremental };

constexpr DistanceMode DistanceModeOf(int gCode) {
    return gCode == 91 ? DistanceMode::Incremental : DistanceMode::Absolute;
}

}  // namespace chordmill
