/*
 * Keeps a circle's kind and valid flag in step with its signed radius: the constructor derives
 * both, Set assigns a newly built circle, and assignment copies them as they are. Writing the
 * public radius directly leaves kind and valid unchanged.
 */
#include "plane/Gcircle.h"

namespace chordmill {

GCircle::GCircle(double cx, double cy, double radius) : radius(radius) {
    x = cx;
    y = cy;
    KindFromRadius(radius);
}

GCircle& GCircle::operator=(const GCircle& src) {
    // Assigning a circle to itself must not turn an undefined circle valid.
    if (this == &src) {
        return *this;
    }
    x = src.GetX();
    y = src.GetY();
    kind = src.GetKind();
    valid = src.valid;
    radius = src.radius;
    auxFlag = src.auxFlag;
    point1 = src.point1;
    point2 = src.point2;
    angle1 = src.angle1;
    angle2 = src.angle2;
    return *this;
}

bool GCircle::Set(double cx, double cy, double radius) {
    *this = GCircle(cx, cy, radius);
    return valid;
}

void GCircle::KindFromRadius(double r) {
    valid = true;
    // NaN fails both comparisons and so ends in the last branch with 0.
    if (r < 0.0) {
        kind = gkCircleNegative;
    } else if (r > 0.0) {
        kind = gkCirclePositive;
    } else {
        kind = gkNone;
        valid = false;
    }
}

}  // namespace chordmill
