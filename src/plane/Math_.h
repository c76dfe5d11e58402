#pragma once

namespace chordmill {

// Small helpers of the line-circle intersection.

// Degrees to radians by pi and 180; may differ from ToRadian in the last bit.
double DegToRad(double deg);
double Square(double x);
// |x| <= 1e-9; false for NaN.
bool IsNearZero(double x);

}  // namespace chordmill
