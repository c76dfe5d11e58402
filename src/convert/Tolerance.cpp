#include "convert/Tolerance.h"

#include <cmath>

#include "util/Utility.h"

bool ParseTolerance(const String& text, double& tolerance, String& message) {
    const String trimmed = RemoveBlanks(text);
    const bool number = !trimmed.empty() && trimmed.find_first_of("0123456789") != String::npos &&
                        (std::isdigit(static_cast<unsigned char>(trimmed[0])) ||
                         trimmed[0] == '.' || trimmed[0] == '+' || trimmed[0] == '-');
    const double value = number ? TextToNumber(trimmed, 1) : 0.0;
    if (!number || !std::isfinite(value) || !(value >= kSmallestTolerance)) {
        message = "The tolerance \"" + text +
                  "\" cannot be used. Type a number of at least 0.0001, for example 0.002.";
        return false;
    }
    tolerance = value;
    return true;
}
