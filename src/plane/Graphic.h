#pragma once

#include "plane/PlaneMath.h"

namespace chordmill {

// Kind codes shared by points, lines and circles.
inline constexpr int gkNone = 0;            // undefined line, circle of radius 0
inline constexpr int gkGeneral = 1;         // every point, an oblique line
inline constexpr int gkVertical = 2;        // line at 90 or -90 degrees
inline constexpr int gkHorizontal = 3;      // line at 0, 180 or -180 degrees
inline constexpr int gkCircleNegative = 4;  // circle with a radius below 0
inline constexpr int gkCirclePositive = 5;  // circle with a radius above 0

// Common base of GPoint, GLine and GCircle. Constructions read other objects only through
// the getters, so a line can be built from any two of them. Plain values: no allocation.
class Graphic {
  public:
    virtual ~Graphic();

    virtual double GetX() const { return x; }
    virtual double GetY() const { return y; }
    virtual int GetKind() const { return kind; }
    // For a line this is the pair of axis intercepts, not a point on the line.
    virtual kPoint GetPoint() const { return kPoint(x, y); }

    double x = 0.0;
    double y = 0.0;
    int kind = gkGeneral;
    bool valid = true;     // whether the last construction or assignment gave a usable object
    bool auxFlag = false;  // carried along by assignment only
    kPoint point1{0.0, 0.0};
    kPoint point2{0.0, 0.0};

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;
};

}  // namespace chordmill
