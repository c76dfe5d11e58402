#pragma once

#include <cmath>

namespace chordmill {

// The points of a circle at equal angle steps: for the angle a that step after step adds up
// from the start angle (in degrees), the point centre + radius (cos a, sin a) * scale. The
// scale is 1 on a circle; on a spiral it grows by growth for every degree turned, as the radius
// of an arc whose end lies off its circle changes on a control. A cosine and a sine for every
// point is what chords cost most, so the walk turns the point before by the step instead, and
// takes the exact formula again every kExactEvery points, long before the turns stray as far
// as ErrorBound allows.
class CircleWalk {
  public:
    static constexpr int kExactEvery = 256;

    CircleWalk(double centreU, double centreV, double radius, double startDegrees,
               double stepDegrees, double growth = 0, double largestScale = 1);

    // To the point of the next angle; the first one is taken exactly.
    void Next() {
        degrees_ += stepDegrees_;
        if (++turnsSinceExact_ >= kExactEvery) {
            TakeExact();
            return;
        }
        const double du = du_ * cosStep_ - dv_ * sinStep_;
        const double dv = du_ * sinStep_ + dv_ * cosStep_;
        du_ = du;
        dv_ = dv;
        Place();
        // The accumulated angle of the exact formula is rounded at every step as well.
        turnsError_ += turnError_ + std::fabs(degrees_) * angleError_;
    }
    // The current point from the exact formula, for a caller that needs it to the last bit.
    void TakeExact();

    double U() const { return u_; }
    double V() const { return v_; }
    double Degrees() const { return degrees_; }
    // The distance from the centre that the exact formula gives the current point.
    double Radius() const { return radius_ * scale_; }
    // How far U() and V() may lie from the exact formula's values; 0 right after an exact one.
    double ErrorBound() const { return turnsSinceExact_ == 0 ? 0.0 : turnsError_ + fixedError_; }

  private:
    double Scale() const { return 1 + (degrees_ - startDegrees_) * growth_; }
    void Place() {
        scale_ = Scale();
        u_ = centreU_ + du_ * scale_;
        v_ = centreV_ + dv_ * scale_;
    }

    double centreU_, centreV_, radius_, startDegrees_, stepDegrees_, growth_;
    double cosStep_, sinStep_;
    double degrees_;
    double du_ = 0, dv_ = 0;  // from the centre to the point
    double u_ = 0, v_ = 0;
    double scale_ = 1;
    int turnsSinceExact_ = kExactEvery - 1;
    double turnsError_ = 0;  // what the turns since the exact point may have strayed
    double fixedError_;      // what any point may lie off, exact ones included
    double turnError_;       // what a turn adds, besides
    double angleError_;      // what it adds per degree of the accumulated angle
};

}  // namespace chordmill
