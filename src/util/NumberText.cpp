/*
 * Reads decimal numbers out of text and writes numbers with a fixed count of decimals. The readers
 * drop blanks, find where the number starts and end in ReadDecimal; text without a number gives 0,
 * not an error. The writers meet in AppendReal, which tries a quick rounding first and otherwise
 * corrects the output of to_chars, so that exact halves round away from zero. RoundToUnitsExactly
 * reads its result back from that text and so agrees with what is printed.
 */
#include "util/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "util/Text.h"
#include "util/UnitsText.h"

namespace chordmill {

namespace {

bool StartsNumber(char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == '.';
}

// Reads the longest decimal number at the start of text: sign, digits, point, digits, exponent.
// A lone sign or point reads as 0. Too large a number reads as infinity, too small as zero.
double ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars accepts no plus sign, so the sign is handled here and applied at the end.
    const std::size_t mantissa = i;
    std::size_t digits = 0;
    // Needed only when from_chars reports a value out of range, to tell too large from too small.
    // "250" gives 3 and "0.004" gives -2; a written exponent is added.
    int magnitude = 0;  // decimal exponent of the leading digit, roughly
    bool leading = true;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
            if (leading && c != '0') {
                leading = false;
            }
            if (!afterPoint && !leading) {
                ++magnitude;
            } else if (afterPoint && leading) {
                --magnitude;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return negative ? -0.0 : 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        // Without a digit the e is not part of the number: "5e+" reads as 5.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            int exponent = 0;
            // A plus is skipped because from_chars refuses it; a minus is left for it to read.
            const std::size_t e = text[i + 1] == '+' ? i + 2 : i + 1;
            if (std::from_chars(text.data() + e, text.data() + j, exponent).ec != std::errc()) {
                // An exponent too big for an int is replaced by a large one of the same sign, as
                // only the sign of magnitude matters.
                exponent = text[i + 1] == '-' ? -100000 : 100000;
            }
            magnitude += exponent;
            i = j;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + mantissa, text.data() + i, value);
    // The error does not tell the direction: "1e400" has magnitude 401 and becomes infinity,
    // "1e-400" has -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

double NumberAfterWithoutBlanks(std::string_view text, std::string_view prefix) {
    if (text.empty()) {
        return 0.0;
    }
    const int p = PositionOf(prefix, text);
    // Positions count from 1. With prefix "X" at position 3 of "G1X-2.5", start is 4 and the rest
    // is "-2.5".
    const int start = std::max(1, p + static_cast<int>(prefix.size()));
    if (static_cast<std::size_t>(start) > text.size()) {
        return 0.0;
    }
    std::string_view rest = text.substr(start - 1);
    std::size_t first = 0;
    // Other characters before the number are skipped, so "=12" after the prefix reads as 12.
    while (first < rest.size() && !StartsNumber(rest[first])) {
        ++first;
    }
    if (first == rest.size()) {
        return 0.0;
    }
    return ReadDecimal(rest.substr(first));
}

// Adds one unit of the last digit to the number written in text[0, length), keeping its sign.
std::size_t IncrementMagnitude(char* text, std::size_t length) {
    // Works from the last digit to the left, carrying over nines: "1.29" becomes "1.30" and
    // "-9.99" becomes "-10.00". The text can grow by one character, so the caller's buffer needs
    // room for it.
    std::size_t i = length;
    while (i > 0) {
        --i;
        char& c = text[i];
        if (c == '.') {
            continue;
        }
        if (c == '-') {
            ++i;
            break;
        }
        if (c == '9') {
            c = '0';
            if (i == 0) {
                break;
            }
            continue;
        }
        ++c;
        return length;
    }
    // Every digit carried: a new leading 1 at position i (after any sign).
    std::memmove(text + i + 1, text + i, length - i);
    text[i] = '1';
    return length + 1;
}

}  // namespace

// Gives ten to the power of minus digits: 3 gives 0.001 and -2 gives 100. Results beyond the range
// of a double become 0 or infinity.
double PowerOfTenBelowOne(int digits) {
    // Read from text: std::pow is not the nearest double everywhere (msvcrt's is not).
    const auto read = [](int exponent) {
        const std::string text = "1e" + std::to_string(exponent);
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc::result_out_of_range) {
            return exponent > 0 ? HUGE_VAL : 0.0;
        }
        return value;
    };
    // Filled once, at the first call, for digits 0 to 63; others are read anew each time.
    static const std::array<double, 64> table = [&read] {
        std::array<double, 64> bounds{};
        for (int d = 0; d < 64; ++d) {
            bounds[d] = read(-d);
        }
        return bounds;
    }();
    if (digits >= 0 && digits < 64) {
        return table[digits];
    }
    return read(-digits);
}

double TextToNumber(std::string_view text, int start) {
    if (text.empty()) {
        return 0.0;
    }
    const int length = static_cast<int>(text.size());
    if (length < start) {
        return 0.0;
    }
    // start counts from 1, and anything lower is taken as 1.
    std::string_view rest = text.substr(std::max(start, 1) - 1);
    // Declared outside the if, because rest goes on pointing into it.
    String cleaned;
    if (HasBlank(rest)) {
        cleaned = RemoveBlanks(rest);
        rest = cleaned;
    }
    // The number must stand right at start: "A5" gives 0 here, whereas NumberAfter would skip the
    // A.
    if (rest.empty() || !StartsNumber(rest.front())) {
        return 0.0;
    }
    return NumberAfterWithoutBlanks(rest, {});
}

double NumberAfter(std::string_view text, std::string_view prefix) {
    if (HasBlank(text)) {
        // The temporary string lives until the call has returned, so the view into it stays valid.
        return NumberAfterWithoutBlanks(RemoveBlanks(text), prefix);
    }
    return NumberAfterWithoutBlanks(text, prefix);
}

String FormatInt(int value, int digits) {
    // The width includes the sign: -5 with 4 digits gives "-005". A longer number is not cut, and
    // digits outside 1 to 8 mean a width of 9.
    const int width = digits >= 1 && digits <= 8 ? digits : 9;
    char magnitude[16];
    // The lowest int has no positive counterpart in an int, so the sign is removed in a wider
    // type.
    const long long wide = value;
    const auto end =
        std::to_chars(magnitude, magnitude + sizeof magnitude, wide < 0 ? -wide : wide).ptr;
    const int digitCount = static_cast<int>(end - magnitude);
    const int sign = value < 0 ? 1 : 0;
    String result;
    if (sign != 0) {
        result.push_back('-');
    }
    result.append(static_cast<std::size_t>(std::max(0, width - sign - digitCount)), '0');
    result.append(magnitude, end);
    return result;
}

bool RoundToUnitsExactly(double value, int decimals, std::int64_t& units) {
    // decimals is checked before it indexes the table. The limit of 9e18 keeps the units within 64
    // bits, whose maximum is about 9.22e18. On false, units is left unchanged.
    if (!std::isfinite(value) || decimals < 0 || decimals > 12 ||
        std::fabs(value) * kPowersOfTen[decimals] >= 9e18) {
        return false;
    }
    String text;
    AppendReal(text, value, decimals);
    std::int64_t whole = 0;
    // Skipping the point scales the value: -1.25 with 1 decimal prints as "-1.3" and gives -13.
    for (char c : text) {
        if (IsDigit(c)) {
            whole = whole * 10 + (c - '0');
        }
    }
    units = text[0] == '-' ? -whole : whole;
    return true;
}

void AppendUnits(String& out, std::int64_t units, int decimals) {
    char text[kUnitsTextRoom];
    out.append(text, static_cast<std::size_t>(WriteUnits(text, units, decimals) - text));
}

void AppendReal(String& out, double value, int decimals) {
    std::int64_t units = 0;
    if (RoundScaledQuickly(value, decimals, units)) {
        AppendUnits(out, units, decimals);
        return;
    }
    decimals = std::clamp(decimals, 0, 60);
    // Enough for the largest double: 309 digits, a sign, a point and 61 decimals make 372
    // characters, and a carry adds one.
    char text[420];
    std::size_t length =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr -
        text;
    // to_chars rounds exact halves to even; the printed form rounds them away from zero. A half
    // is exact only when the value has at most decimals + 1 binary places.
    const double scaled = std::ldexp(value, decimals + 1);
    if (std::isfinite(scaled) && std::trunc(scaled) == scaled) {
        char longer[420];
        const std::size_t longerLength = std::to_chars(longer, longer + sizeof longer, value,
                                                       std::chars_format::fixed, decimals + 1)
                                             .ptr -
                                         longer;
        // The test above also lets through values that are no half. 0.125 with 2 decimals prints
        // as "0.125", is cut to "0.12" and raised to "0.13"; 0.25 prints as "0.250" and keeps its
        // first text.
        if (longer[longerLength - 1] == '5') {
            // Without decimals the point goes too: "2.5" is cut to "2" and raised to "3".
            length = longerLength - (decimals == 0 ? 2 : 1);
            std::memcpy(text, longer, length);
            length = IncrementMagnitude(text, length);
        }
    }
    // A value that rounds to zero is printed without a sign.
    std::size_t start = 0;
    // Tested after rounding, so -0.001 with 2 decimals gives "0.00".
    if (text[0] == '-' &&
        std::all_of(text + 1, text + length, [](char c) { return c == '0' || c == '.'; })) {
        start = 1;
    }
    out.append(text + start, length - start);
}

String FormatReal(double value, int decimals) {
    String result;
    AppendReal(result, value, decimals);
    return result;
}

String ShortNumber(double value) {
    String text = FormatReal(value, 4);
    const std::size_t point = text.find('.');
    // Zeros are cut only after a point: "2.5000" becomes "2.5" and "3.0000" becomes "3". Infinity
    // has no point and stays as it is.
    if (point != String::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

}  // namespace chordmill
