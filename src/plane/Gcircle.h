#pragma once

#include "plane/Graphic.h"

namespace chordmill {

// A circle: centre (x, y) and a signed radius. Kind gkCirclePositive or gkCircleNegative by
// the sign of the radius; a radius of 0 (or NaN) gives gkNone and an invalid circle.
class GCircle : public Graphic {
  public:
    GCircle(double cx, double cy, double radius);
    GCircle(const GCircle&) = default;

    // Copies everything, an invalid circle too.
    GCircle& operator=(const GCircle& src);

    bool Set(double cx, double cy, double radius);
    double GetRadius() const { return radius; }

    double radius;
    double angle1 = 0.0;  // carried along by assignment only
    double angle2 = 0.0;  // carried along by assignment only

  private:
    void KindFromRadius(double r);
};

}  // namespace chordmill
