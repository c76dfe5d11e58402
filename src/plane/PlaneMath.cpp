/*
 * Stateless geometry on doubles: the kPoint form of AngleOf forwards to the coordinate form, and
 * both distances go through Hypot. Of the two tolerance tests, IsZero takes its limit from a digit
 * count, while the limit of IsEqual grows with the operands.
 */
#include "plane/PlaneMath.h"

#include <cmath>
#include <utility>

#include "util/NumberText.h"

namespace chordmill {

kPoint& kPoint::operator=(const kPoint& src) {
    // +0 and -0 compare equal, so assigning one over the other keeps the old sign.
    if (!(*this == src)) {
        x = src.x;
        y = src.y;
    }
    return *this;
}

double ToDegree(double rad) {
    return rad * 57.29577951308232;
}
double ToRadian(double deg) {
    return deg * 0.017453292519943295;
}

void SwapValues(double& a, double& b) {
    std::swap(a, b);
}

bool IsZero(double x, int digits) {
    return std::fabs(x) <= PowerOfTenBelowOne(digits);
}

// Near 1000 the limit is about 2.2e-13; for values within 1 it stays at 2^-52. NaN equals nothing,
// itself included.
bool IsEqual(double a, double b) {
    const double difference = a - b;
    return std::fabs(difference) <= 0x1p-52 * MaxOf(1.0, MaxOf(std::fabs(a), std::fabs(b)));
}

double AngleOf(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) {
        return 0.0;
    }
    return ToDegree(std::atan2(y2 - y1, x2 - x1));
}

double AngleOf(kPoint from, kPoint to) {
    return AngleOf(from.x, from.y, to.x, to.y);
}

double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}
double Hypot(double a, double b, double c) {
    return std::sqrt(a * a + b * b + c * c);
}

double Distance(double x1, double y1, double x2, double y2) {
    return Hypot(std::fabs(x1 - x2), std::fabs(y1 - y2));
}

double Distance(double x1, double y1, double z1, double x2, double y2, double z2) {
    return Hypot(std::fabs(x1 - x2), std::fabs(y1 - y2), std::fabs(z1 - z2));
}

}  // namespace chordmill
