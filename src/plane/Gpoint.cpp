/*
 * Makes points from plain coordinates or by solving a line and a circle as a quadratic, whose
 * discriminant tells a miss from a touch or a cut. Vertical lines have no finite slope and take a
 * branch of their own. Failures return before x and y are written.
 */
#include "plane/Gpoint.h"

#include <cmath>

#include "plane/Math_.h"

namespace chordmill {

GPoint::GPoint(const kPoint& p) {
    x = p.x;
    y = p.y;
}

GPoint::GPoint(const GLine& line, const GCircle& circle, int choice) {
    if (line.GetKind() == gkNone || circle.GetKind() == gkNone) {
        valid = false;
        return;
    }
    const double sign = choice == 2 ? -1.0 : choice;
    const double radius = circle.GetRadius();
    if (line.GetKind() == gkVertical) {
        const double offset = line.GetX() - circle.GetX();
        double discriminant = radius * radius - offset * offset;
        // A touching line may round to slightly below 0; taken as 0, it gives the same point for
        // both choices.
        if (IsNearZero(discriminant)) {
            discriminant = 0.0;
        }
        if (discriminant < 0.0) {
            valid = false;
            return;
        }
        x = line.GetX();
        // For the line x = 3 pointing up at 90 and a circle of radius 5 around the origin, the
        // root is 4: choice 2 gives y = 4, choice 1 gives -4.
        y = circle.GetY() - std::sin(DegToRad(line.GetAngle(-1))) * sign * std::sqrt(discriminant);
        return;
    }
    // Line y = m x + b put into the circle: A x^2 + 2 B x + C = 0.
    const double slope = line.GetSlope();
    const double interceptFromCentre = line.GetY() - circle.GetY();
    const double centreX = circle.GetX();
    const double a = Square(slope) + 1.0;
    const double b = interceptFromCentre * slope - centreX;
    const double c = Square(interceptFromCentre) + Square(centreX) - Square(radius);
    double discriminant = Square(b) - a * c;
    if (IsNearZero(discriminant)) {
        discriminant = 0.0;
    }
    if (discriminant < 0.0) {
        valid = false;
        return;
    }
    const double angle = line.GetAngle(-1);
    // A line pointing right reaches the larger x last, one pointing left the smaller, so the
    // root's sign flips between the branches.
    if (-90.0 < angle && angle < 90.0) {
        x = (-b - sign * std::sqrt(discriminant)) / a;
    } else {
        x = (sign * std::sqrt(discriminant) - b) / a;
    }
    y = line.GetY() + slope * x;
}

}  // namespace chordmill
