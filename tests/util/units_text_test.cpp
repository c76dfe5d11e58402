/*
 * Checks the conversion of doubles to whole units and of units to decimal text against plainer
 * references. With 4 decimals one unit is 0.0001, so 12345 units print as 1.2345. WriteUnits is
 * compared with a string-based version over edge values and a long pseudo-random run. RoundToUnits
 * is compared with std::to_chars on doubles next to rounding halves, with AppendUnits turning its
 * result into text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "util/NumberText.h"
#include "util/UnitsText.h"

using namespace chordmill;

namespace {

// The plain way: sign, whole part, point and the fraction padded with zeros.
std::string UnitsByDivision(std::int64_t units, int decimals) {
    const bool negative = units < 0;
    // Negating in unsigned arithmetic covers the smallest int64 too: its magnitude,
    // 9223372036854775808, does not fit the signed type.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    if (decimals > 0) {
        const auto places = static_cast<std::size_t>(decimals);
        // 5 units with 4 decimals: the one digit gets four zeros, 00005, and the point goes in
        // after the first, 0.0005. Four digits still need one zero, or nothing would stand before
        // the point.
        if (digits.size() <= places) {
            digits = std::string(places + 1 - digits.size(), '0') + digits;
        }
        const std::size_t point = digits.size() - places;
        digits = digits.substr(0, point) + "." + digits.substr(point);
    }
    return (negative ? "-" : "") + digits;
}

TEST(WriteUnits, PrintsAsTheDivisionDoesAndStaysInItsRoom) {
    const std::int64_t cases[] = {0,
                                  1,
                                  -1,
                                  9,
                                  -9,
                                  10,
                                  99,
                                  -100,
                                  12345,
                                  -99999,
                                  100000001,
                                  4294967296,
                                  -40000,
                                  1234567,
                                  -10000,
                                  9999999,
                                  99999999,
                                  -99999999,
                                  100000000,
                                  -100000000,
                                  999999,
                                  1000000,
                                  -99999,
                                  100000,
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t units : cases) {
        // The longest text comes from the smallest int64 with 20 decimals,
        // -0.09223372036854775808: 23 characters that must fit in kUnitsTextRoom.
        for (const int decimals : {0, 1, 2, 3, 4, 5, 9, 19, 20}) {
            char text[kUnitsTextRoom + 8];
            // The eight bytes past the room are checked afterwards: a write beyond it would
            // replace a #, which no number contains.
            std::memset(text, '#', sizeof text);
            const char* end = WriteUnits(text, units, decimals);
            EXPECT_EQ(std::string(static_cast<const char*>(text), end),
                      UnitsByDivision(units, decimals))
                << units << " with " << decimals;
            EXPECT_EQ(std::string(text + kUnitsTextRoom, 8), "########");
        }
    }
}

TEST(WriteUnits, PrintsEveryMagnitudeOfFourDecimalsAsTheDivisionDoes) {
    // Four decimals take their own way; every count of whole digits, either side of each step.
    std::uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Taken from the high bits, since the low bits of such a generator repeat quickly. digits
        // runs from 0 to 10, so limit runs from 1 to 1e10; the fixed seed gives the same values on
        // each run.
        const int digits = static_cast<int>((state >> 33) % 11);
        const std::int64_t limit = static_cast<std::int64_t>(std::pow(10.0, digits));
        std::int64_t units =
            static_cast<std::int64_t>((state >> 8) % static_cast<std::uint64_t>(limit));
        // Every seventh value sits at a power of ten: for a limit of 10000 it is 9999, 10000 or
        // 10001, as i % 3 decides.
        if (i % 7 == 0) {
            units = limit - 1 + i % 3;
        }
        if (i % 2 == 1) {
            units = -units;
        }
        char text[kUnitsTextRoom];
        const char* end = WriteUnits(text, units, 4);
        ASSERT_EQ(std::string(static_cast<const char*>(text), end), UnitsByDivision(units, 4))
            << units;
    }
}

// The value printed correctly rounded, halves away from zero: to_chars rounds correctly and
// only differs at exact halves, which the cases below leave out.
std::string CorrectlyRounded(double value, int decimals) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

TEST(RoundToUnits, RoundsCorrectlyNextToEveryHalf) {
    for (const double whole : {0.0, 1.0, 7.0, 123.0, 4096.0, 99999.0, 1234567.0}) {
        for (int n = 0; n < 200; ++n) {
            for (int steps = -3; steps <= 3; ++steps) {
                // A few doubles either side of the half.
                double value = whole + (n + 0.5) / 1e4;
                for (int i = 0; i < std::abs(steps); ++i) {
                    value = std::nextafter(value, steps < 0 ? 0.0 : 1e300);
                }
                for (const double signedValue : {value, -value}) {
                    // A half at four decimals is an odd multiple of 1/20000, and 20000 is 32 *
                    // 625, so a double can hold one exactly only as a multiple of 1/32, such as
                    // 0.03125. Times 32 that is whole.
                    const double scaled = std::ldexp(signedValue, 5);
                    if (std::trunc(scaled) == scaled) {
                        continue;  // an exact half, where to_chars rounds to even
                    }
                    std::int64_t units = 0;
                    ASSERT_TRUE(RoundToUnits(signedValue, 4, units));
                    String printed;
                    AppendUnits(printed, units, 4);
                    const std::string expected = CorrectlyRounded(signedValue, 4);
                    // Units are an integer and cannot hold a negative zero, while to_chars keeps
                    // the sign: for -0.00004 it prints -0.0000.
                    EXPECT_EQ(printed, expected == "-0.0000" ? "0.0000" : expected) << signedValue;
                }
            }
        }
    }
}

}  // namespace
