#include "convert/CircleWalk.h"

#include <algorithm>
#include <cmath>

#include "plane/PlaneMath.h"

namespace chordmill {

namespace {

// Rounding bounds, a little above what double arithmetic can do: a turn's products, sums and
// cosine and sine of the step; the exact formula's radians, cosine and product; and the sum
// with the centre, off by half a unit in the last place of the coordinate either way.
constexpr double kTurnError = 3e-15;
constexpr double kRadiansOfDegreesError = 2.5e-18;  // per degree of the accumulated angle
constexpr double kExactError = 1e-14;
constexpr double kSumError = 4.5e-16;

}  // namespace

CircleWalk::CircleWalk(double centreU, double centreV, double radius, double startDegrees,
                       double stepDegrees, double growth, double largestScale)
    : centreU_(centreU),
      centreV_(centreV),
      radius_(radius),
      startDegrees_(startDegrees),
      stepDegrees_(stepDegrees),
      growth_(growth),
      cosStep_(std::cos(ToRadian(stepDegrees))),
      sinStep_(std::sin(ToRadian(stepDegrees))),
      degrees_(startDegrees),
      // The scale multiplies what the turns stray; its own product rounds alike in both ways.
      fixedError_(radius * largestScale * kExactError +
                  (std::max(std::fabs(centreU), std::fabs(centreV)) + radius * largestScale) *
                      kSumError),
      turnError_(radius * largestScale * kTurnError),
      angleError_(radius * largestScale * kRadiansOfDegreesError) {}

void CircleWalk::TakeExact() {
    const double radians = ToRadian(degrees_);
    du_ = radius_ * std::cos(radians);
    dv_ = radius_ * std::sin(radians);
    Place();
    turnsSinceExact_ = 0;
    turnsError_ = 0;
}

}  // namespace chordmill
