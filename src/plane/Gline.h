#pragma once

#include "plane/Graphic.h"

namespace chordmill {

// A directed line: its direction angle in degrees and its axis intercepts. x is the
// x-intercept (the line's x when vertical, 0 when horizontal), y the y-intercept (the
// line's y when horizontal, 0 when vertical). Failed constructions clear valid.
class GLine : public Graphic {
  public:
    // Through (x0, y0) in the given direction; always valid.
    GLine(double x0, double y0, double direction);
    // From one object's location towards another's; invalid when they coincide.
    GLine(const Graphic& from, const Graphic& to);
    // Through an object's location in the given direction.
    GLine(const Graphic& through, double direction);
    GLine(const GLine&) = default;

    // An undefined source (kind gkNone) leaves the geometry as it was and clears valid.
    GLine& operator=(const GLine& src);

    bool Set(const Graphic& from, const Graphic& to);
    bool Set(const Graphic& through, double direction);

    // The angle GLine(from, to) takes from (x1, y1) towards (x2, y2), without the cost of its
    // intercepts: -180 to 180, and 0 where the points coincide.
    static double DirectionAngle(double x1, double y1, double x2, double y2);

    // range > 0 answers 0 to below 360, anything else the stored -180 to 180.
    double GetAngle(int range) const;
    double GetSlope() const;

    double angle = 0.0;  // -180 to 180 after every successful construction

  private:
    void NormalizeAngle();
    void WrapAngle();
    void AngleFromPoints(double x1, double y1, double x2, double y2);
    void PassThrough(double x0, double y0);
    void ReportIfUndefined() const;
};

}  // namespace chordmill
