#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chordmill {

// Room that WriteUnits needs at out: it may write that many bytes, though the text is shorter.
inline constexpr std::size_t kUnitsTextRoom = 24;

// "00" to "99", so that digits are written two at a time.
inline constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Four decimals and a whole part below 10,000: nearly every coordinate of a chord line or a
// drawing, written forwards without a loop.
inline char* WriteFourDecimalsBelowTenThousand(char* out, bool negative, std::uint32_t magnitude) {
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

// WriteUnits for every case, out of line.
char* WriteAnyUnits(char* out, std::int64_t units, int decimals);

// units of ten to the power -decimals (0 to 20) as FormatReal prints them, written at out for
// the hot output paths; answers the end of the text. Inline for the usual coordinate.
inline char* WriteUnits(char* out, std::int64_t units, int decimals) {
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (decimals == 4 && magnitude < 100000000) {
        return WriteFourDecimalsBelowTenThousand(out, units < 0,
                                                 static_cast<std::uint32_t>(magnitude));
    }
    return WriteAnyUnits(out, units, decimals);
}

}  // namespace chordmill
