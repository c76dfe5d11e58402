#pragma once

#include <ostream>

#include "plane/PlaneMath.h"

namespace chordmill {

// Lets failing expectations show points as coordinates.
inline void PrintTo(const kPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

}  // namespace chordmill
