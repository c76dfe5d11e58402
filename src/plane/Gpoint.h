#pragma once

#include "plane/Gcircle.h"
#include "plane/Gline.h"
#include "plane/Graphic.h"

namespace chordmill {

// A point (x, y), kind gkGeneral; also the result of a line-circle intersection.
class GPoint : public Graphic {
  public:
    explicit GPoint(const kPoint& p);
    // Where the line meets the circle. choice 2 takes the crossing further along the line's
    // direction, 1 the other one. Invalid, with x and y left at 0, when the line is
    // undefined, the circle has radius 0 or the line misses the circle.
    GPoint(const GLine& line, const GCircle& circle, int choice);
};

}  // namespace chordmill
