#pragma once

#include <cstdint>

namespace chordmill {

// Axis numbers of positions held as three values.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
constexpr char kAxisLetters[] = {'X', 'Y', 'Z'};

// The plane of circular motion, from its G code (G17, G18, G19).
enum class Plane : std::uint8_t { XY, ZX, YZ };

constexpr Plane PlaneOf(int gCode) {
    return gCode == 18 ? Plane::ZX : gCode == 19 ? Plane::YZ : Plane::XY;
}

// The plane's axes as a right-handed frame (u, v) with its normal, so that G03 turns
// counter-clockwise in (u, v) seen from the positive normal axis: XY, ZX and YZ.
struct Frame {
    std::int8_t u, v, normal;
};

constexpr Frame FrameOf(Plane plane) {
    switch (plane) {
        case Plane::ZX:
            return {kAxisZ, kAxisX, kAxisY};
        case Plane::YZ:
            return {kAxisY, kAxisZ, kAxisX};
        case Plane::XY:
            break;
    }
    return {kAxisX, kAxisY, kAxisZ};
}

}  // namespace chordmill
