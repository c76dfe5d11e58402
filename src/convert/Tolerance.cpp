/*
 * Turns typed text into a tolerance: the form is checked before the conversion, and the caller's
 * tolerance is set only on success, the message only on failure.
 */
#include "convert/Tolerance.h"

#include <cmath>

#include "util/NumberText.h"
#include "util/Text.h"

namespace chordmill {

namespace {

// The whole text is one decimal number: sign, digits with at most one point, exponent.
bool IsWholeNumber(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
        return at - from;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "e3" do not.
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over, as in "0.002mm", makes the text no number.
    return at == text.size();
}

}  // namespace

bool ParseTolerance(const String& text, double& tolerance, String& message) {
    const String trimmed = RemoveBlanks(text);
    const double value = IsWholeNumber(trimmed) ? TextToNumber(trimmed, 1) : 0.0;
    // Text of the wrong form has become 0.0 above, so the lower bound rejects it too.
    if (!std::isfinite(value) || !(value >= kSmallestTolerance)) {
        message = "The tolerance \"" + text +
                  "\" cannot be used. Type a number of at least 0.0001, for example 0.002.";
        return false;
    }
    tolerance = value;
    return true;
}

}  // namespace chordmill
