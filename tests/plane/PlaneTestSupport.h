#pragma once

#include <ostream>

#include "util/Utility.h"

// Lets failing expectations show points as coordinates.
inline void PrintTo(const kPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
