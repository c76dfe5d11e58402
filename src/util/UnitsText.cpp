#include "util/UnitsText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace chordmill {

namespace {

// "00" to "99", so that digits are written two at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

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

// Four decimals and a whole part below 10,000: nearly every coordinate of a chord line or a
// drawing, written forwards without a loop.
char* WriteFourDecimalsBelowTenThousand(char* out, bool negative, std::uint32_t magnitude) {
    char* p = out;
    if (negative) {
        *p++ = '-';
    }
    const std::uint32_t whole = magnitude / 10000;
    const std::uint32_t fraction = magnitude % 10000;
    if (whole >= 100) {
        const std::uint32_t high = whole / 100;
        if (high >= 10) {
            std::memcpy(p, &kDigitPairs[2 * high], 2);
            p += 2;
        } else {
            *p++ = static_cast<char>('0' + high);
        }
        std::memcpy(p, &kDigitPairs[2 * (whole % 100)], 2);
        p += 2;
    } else if (whole >= 10) {
        std::memcpy(p, &kDigitPairs[2 * whole], 2);
        p += 2;
    } else {
        *p++ = static_cast<char>('0' + whole);
    }
    *p = '.';
    std::memcpy(p + 1, &kDigitPairs[2 * (fraction / 100)], 2);
    std::memcpy(p + 3, &kDigitPairs[2 * (fraction % 100)], 2);
    return p + 5;
}

}  // namespace

char* WriteUnits(char* out, std::int64_t units, int decimals) {
    std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (decimals == 4 && magnitude < 100000000) {
        return WriteFourDecimalsBelowTenThousand(out, units < 0,
                                                 static_cast<std::uint32_t>(magnitude));
    }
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
