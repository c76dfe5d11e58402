#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/String.h"

namespace chordmill {

// Numbers read and written with "." as decimal point, whatever the locale. Text positions are
// 1-based.
double TextToNumber(std::string_view text, int start);
double NumberAfter(std::string_view text, std::string_view prefix);
String FormatInt(int value, int digits);
String FormatReal(double value, int decimals);
// value with at most four decimals and no trailing zeros, for messages: 4, 0.5, 10.0001.
String ShortNumber(double value);
// FormatReal appended to out, without temporary strings, for the hot output paths.
void AppendReal(String& out, double value, int decimals);
// value in units of ten to the power -decimals, rounded as FormatReal rounds; false when the
// value is not finite or too large for exact whole units.
inline bool RoundToUnits(double value, int decimals, std::int64_t& units);
// RoundToUnits by way of the printed digits, for values RoundScaledQuickly leaves.
bool RoundToUnitsExactly(double value, int decimals, std::int64_t& units);
// units of ten to the power -decimals printed as FormatReal prints them.
void AppendUnits(String& out, std::int64_t units, int decimals);
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Ten to the power n, exact, for n from 0 to 15.
inline constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The double nearest to ten to the power -digits.
double PowerOfTenBelowOne(int digits);

// RoundToUnits where that is quick, inline for the hot output paths; false where it cannot be
// sure. The product is within a quarter of a thousandth of the exact scaled value while it
// stays under 2^40, so only values within that of a half need the exact path.
inline bool RoundScaledQuickly(double value, int decimals, std::int64_t& units) {
    if (decimals < 0 || decimals > 12) {
        return false;
    }
    const double scaled = value * kPowersOfTen[decimals];
    if (!(std::fabs(scaled) < 0x1p40)) {
        return false;
    }
    // Below 2^40 the conversion truncates exactly, without the call std::trunc makes.
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = std::fabs(scaled - static_cast<double>(whole));
    if (std::fabs(fraction - 0.5) < 1e-3) {
        return false;
    }
    units = fraction > 0.5 ? whole + (scaled < 0 ? -1 : 1) : whole;
    return true;
}

inline bool RoundToUnits(double value, int decimals, std::int64_t& units) {
    return RoundScaledQuickly(value, decimals, units) ||
           RoundToUnitsExactly(value, decimals, units);
}

}  // namespace chordmill
