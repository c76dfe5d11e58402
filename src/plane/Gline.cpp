/*
 * Builds directed lines in two steps: angle and kind are settled first, from a given direction or
 * from two points, and PassThrough then derives the axis intercepts from them. Input without a
 * direction or location clears valid and returns before the second step. The Set functions assign
 * a temporary line, so the rules of operator= decide what survives a failure.
 */
#include "plane/Gline.h"

#include <cmath>
#include <iostream>

namespace chordmill {

GLine::GLine(double x0, double y0, double direction) : angle(direction) {
    NormalizeAngle();
    PassThrough(x0, y0);
}

GLine::GLine(const Graphic& from, const Graphic& to) {
    if (from.GetKind() == gkNone || to.GetKind() == gkNone) {
        valid = false;
        return;
    }
    AngleFromPoints(from.GetX(), from.GetY(), to.GetX(), to.GetY());
    if (kind == gkNone) {
        valid = false;
        return;
    }
    PassThrough(from.GetX(), from.GetY());
}

GLine::GLine(const Graphic& through, double direction) : angle(direction) {
    if (through.GetKind() == gkNone) {
        valid = false;
        return;
    }
    NormalizeAngle();
    PassThrough(through.GetX(), through.GetY());
}

GLine& GLine::operator=(const GLine& src) {
    // Assigning a line to itself must not turn an undefined line valid.
    if (this == &src) {
        return *this;
    }
    if (src.GetKind() == gkNone) {
        valid = false;
        auxFlag = false;
        return *this;
    }
    x = src.GetX();
    y = src.GetY();
    kind = src.GetKind();
    valid = src.valid;
    angle = src.GetAngle(-1);
    auxFlag = src.auxFlag;
    point1 = src.point1;
    point2 = src.point2;
    return *this;
}

// Coinciding points give a temporary of kind gkNone, so the old angle, intercepts and kind stay
// and only valid and auxFlag are cleared.
bool GLine::Set(const Graphic& from, const Graphic& to) {
    *this = GLine(from, to);
    return valid;
}

bool GLine::Set(const Graphic& through, double direction) {
    *this = GLine(through, direction);
    return valid;
}

// Runs just the angle step on a throwaway line: from (0, 0) towards (-1, 1), atan gives -45 and
// the shift by 180 makes it 135.
double GLine::DirectionAngle(double x1, double y1, double x2, double y2) {
    GLine line(0, 0, 0);
    line.AngleFromPoints(x1, y1, x2, y2);
    return line.angle;
}

double GLine::GetAngle(int range) const {
    ReportIfUndefined();
    // A stored -90 is answered as 270, and -180 as 180.
    if (range > 0 && angle < 0.0) {
        return angle + 360.0;
    }
    return angle;
}

double GLine::GetSlope() const {
    ReportIfUndefined();
    return std::tan(ToRadian(angle));
}

// The comparisons are exact and need the wrapped angle: 450 becomes 90 and counts as vertical,
// while an angle a hair off 90 is general and gets its intercepts through the tangent.
void GLine::NormalizeAngle() {
    WrapAngle();
    if (angle == 0.0 || angle == 180.0 || angle == -180.0) {
        kind = gkHorizontal;
    } else if (angle == 90.0 || angle == -90.0) {
        kind = gkVertical;
    } else {
        kind = gkGeneral;
    }
}

void GLine::WrapAngle() {
    // A far-off angle is first reduced exactly, so the loops below stay short; stepping by
    // 360 alone would never end for huge angles. The result is the same as stepping,
    // which ends a reduction to zero on +0. An infinite angle becomes NaN.
    if (std::fabs(angle) > 720.0) {
        // For example, 1000 leaves 280 here, and the loop below makes it -80.
        angle = std::fmod(angle, 360.0);
        // fmod keeps the sign of its first argument, so -1080 gives -0, which this turns into +0.
        if (angle == 0.0) {
            angle = 0.0;
        }
    }
    while (angle > 180.0) {
        angle -= 360.0;
    }
    while (angle < -180.0) {
        angle += 360.0;
    }
}

// Axis-parallel directions get exact constants, so their kind never hangs on the rounding of atan.
// atan covers only -90 to 90, so targets to the left are shifted by 180: towards (-1, -1) from the
// origin, 45 becomes -135.
void GLine::AngleFromPoints(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) {
        kind = gkNone;
        angle = 0.0;
    } else if (x1 < x2 && y1 == y2) {
        kind = gkHorizontal;
        angle = 0.0;
    } else if (x1 > x2 && y1 == y2) {
        kind = gkHorizontal;
        angle = 180.0;
    } else if (x1 == x2 && y1 < y2) {
        kind = gkVertical;
        angle = 90.0;
    } else if (x1 == x2 && y1 > y2) {
        kind = gkVertical;
        angle = -90.0;
    } else if (x1 < x2) {
        kind = gkGeneral;
        angle = ToDegree(std::atan((y2 - y1) / (x2 - x1)));
    } else if (x1 > x2 && y1 < y2) {
        kind = gkGeneral;
        angle = ToDegree(std::atan((y2 - y1) / (x2 - x1))) + 180.0;
    } else if (x1 > x2 && y1 > y2) {
        kind = gkGeneral;
        angle = ToDegree(std::atan((y2 - y1) / (x2 - x1))) - 180.0;
    }
    WrapAngle();
}

// Only called once kind is gkGeneral, gkVertical or gkHorizontal.
void GLine::PassThrough(double x0, double y0) {
    if (kind == gkVertical) {
        x = x0;
        y = 0.0;
    } else if (kind == gkHorizontal) {
        x = 0.0;
        y = y0;
    } else {
        // The horizontal kind, whose slope of 0 could not be divided by, is handled above. Through
        // (1, 3) at 45 degrees the slope is 1, y becomes 2 and x becomes -2.
        const double slope = std::tan(ToRadian(angle));
        y = y0 - slope * x0;
        x = x0 - y0 / slope;
    }
}

// Only prints a message; the getters that call it still answer from the stored angle.
void GLine::ReportIfUndefined() const {
    if (kind == gkNone) {
        std::cerr << "直線が定義されていません！\n";
    }
}

}  // namespace chordmill
