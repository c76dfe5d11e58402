#include "util/UnitsText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace chordmill {

namespace {

// Writes the last count digits of magnitude backwards, ending before p; answers the digits
// left over.
std::uint64_t WriteDigitsBackwards(char*& p, std::uint64_t magnitude, int count) {
    for (; count >= 2; count -= 2) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * (magnitude % 100)], 2);
        magnitude /= 100;
    }
    if (count == 1) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    return magnitude;
}

}  // namespace

char* WriteAnyUnits(char* out, std::int64_t units, int decimals) {
    std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // Written backwards, then copied in one fixed-size move, which needs no call.
    decimals = std::clamp(decimals, 0, 20);
    char buffer[2 * kUnitsTextRoom];
    char* const end = buffer + kUnitsTextRoom;
    char* p = end;
    magnitude = WriteDigitsBackwards(p, magnitude, decimals);
    if (decimals > 0) {
        *--p = '.';
    }
    while (magnitude >= 100) {
        magnitude = WriteDigitsBackwards(p, magnitude, 2);
    }
    WriteDigitsBackwards(p, magnitude, magnitude >= 10 ? 2 : 1);
    if (units < 0) {
        *--p = '-';
    }
    std::memcpy(out, p, kUnitsTextRoom);
    return out + (end - p);
}

}  // namespace chordmill
