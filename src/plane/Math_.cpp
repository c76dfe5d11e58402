/*
 * Plain arithmetic without state; the zero test's tolerance is absolute, whatever the operands'
 * scale.
 */
#include "plane/Math_.h"

#include <cmath>

namespace chordmill {

double DegToRad(double deg) {
    return deg * 3.141592653589793 / 180.0;
}

double Square(double x) {
    return x * x;
}

bool IsNearZero(double x) {
    return std::fabs(x) <= 1e-9;
}

}  // namespace chordmill
