/*
 * Declares a plain coordinate pair and the free functions for working with such coordinates.
 * Overloads of one name differ in number type, in how points are given or in the number of
 * dimensions.
 */
#pragma once

namespace chordmill {

// Points, comparisons, angles (degrees) and distances in the plane and in space.
class kPoint {
  public:
    kPoint(double x, double y) : x(x), y(y) {}
    kPoint(const kPoint& other) = default;

    // Exact, without a tolerance; a point with a NaN coordinate does not even equal itself.
    bool operator==(const kPoint& other) const { return x == other.x && y == other.y; }
    kPoint& operator=(const kPoint& src);
    void Set(double newX, double newY) {
        x = newX;
        y = newY;
    }

    double x;
    double y;
};

// If either value is NaN the comparison fails and b is answered, so the order of arguments
// matters.
inline double MaxOf(double a, double b) {
    return a >= b ? a : b;
}
inline int MaxOf(int a, int b) {
    return b > a ? b : a;
}
// With a NaN this answers a, where MaxOf answers b.
inline double MinOf(double a, double b) {
    return a > b ? b : a;
}
inline int MinOf(int a, int b) {
    return b < a ? b : a;
}
double ToDegree(double rad);
double ToRadian(double deg);
void SwapValues(double& a, double& b);
bool IsZero(double x, int digits);
bool IsEqual(double a, double b);
double AngleOf(double x1, double y1, double x2, double y2);
double AngleOf(kPoint from, kPoint to);
double Hypot(double a, double b);
double Hypot(double a, double b, double c);
double Distance(double x1, double y1, double x2, double y2);
double Distance(double x1, double y1, double z1, double x2, double y2, double z2);

}  // namespace chordmill
