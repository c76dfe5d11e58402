#pragma once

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
bool RoundToUnits(double value, int decimals, std::int64_t& units);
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

}  // namespace chordmill
