#pragma once

#include "platform/String.h"

namespace chordmill {

// The smallest tolerance: half of it is the printing resolution of chord points.
inline constexpr double kSmallestTolerance = 0.0001;

// Reads the tolerance as the window's box is read. Answers false, with a message that says
// what is accepted, for an empty text, a text that is not a number, or a value that is not
// finite or below kSmallestTolerance.
bool ParseTolerance(const String& text, double& tolerance, String& message);

}  // namespace chordmill
