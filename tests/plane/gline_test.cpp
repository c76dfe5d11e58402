/*
 * Exercises directed lines built from two points, from an angle or through an object. A line has a
 * kind, an angle and axis intercepts. Validity is separate from the kind: equal points leave a new
 * line without a kind, whereas an undefined end object leaves it invalid but general. Asking a
 * line without a kind for its slope or angle writes a message to stderr, which the tests capture.
 * Set and assignment are checked for what they keep when the new line is not usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plane/Gcircle.h"
#include "plane/Gline.h"
#include "plane/Gpoint.h"
#include "plane/Math_.h"
#include "plane/PlaneTestSupport.h"

using namespace chordmill;

namespace {

// Compared byte for byte with what reaches stderr, newline included, so this source must keep the
// same encoding as the text in the library.
const std::string kUndefinedMessage = "直線が定義されていません！\n";

GPoint At(double x, double y) {
    return GPoint(kPoint(x, y));
}

// The intercepts that a line through (px, py) at angleDeg has, worked out geometrically.
double YIntercept(double px, double py, double angleDeg) {
    // Follows the slope from px back to 0: through (5, 5) at 30 degrees this is 5 - 5 * 0.57735 =
    // 2.1132. The cosine nears 0 for vertical lines, so only general ones are checked with it.
    return py - px * std::sin(angleDeg * M_PI / 180.0) / std::cos(angleDeg * M_PI / 180.0);
}
double XIntercept(double px, double py, double angleDeg) {
    // The same line gives 5 - 5 / 0.57735 = -3.6603. Here the sine rules out horizontal lines.
    return px - py * std::cos(angleDeg * M_PI / 180.0) / std::sin(angleDeg * M_PI / 180.0);
}

// Intercepts are checked against the kind: an axis line keeps the coordinate it runs along.
void ExpectIntercepts(const GLine& line, double px, double py) {
    if (line.GetKind() == gkHorizontal) {
        EXPECT_EQ(line.GetX(), 0.0);
        EXPECT_EQ(line.GetY(), py);
    } else if (line.GetKind() == gkVertical) {
        EXPECT_EQ(line.GetX(), px);
        EXPECT_EQ(line.GetY(), 0.0);
    } else {
        // General intercepts come from a calculation and need a tolerance, while an axis line
        // keeps its coordinate unchanged and is compared exactly.
        EXPECT_NEAR(line.GetX(), XIntercept(px, py, line.angle), 1e-9);
        EXPECT_NEAR(line.GetY(), YIntercept(px, py, line.angle), 1e-9);
    }
}

TEST(GLineFromPoints, KindAngleAndInterceptsFollowTheDirection) {
    struct Case {
        double x1, y1, x2, y2;
        int kind;
    };
    // Nearly level and nearly upright lines are still general: the one from (-2, 3) to (5, 3.001)
    // rises by only 0.001 and must not be taken for horizontal.
    const Case cases[] = {
        {0, 0, 3, 0, gkHorizontal},   {0, 0, -1, 0, gkHorizontal}, {2, 7, -5, 7, gkHorizontal},
        {0, 0, 0, 4, gkVertical},     {0, 0, 0, -2, gkVertical},   {2, 1, 2, -5, gkVertical},
        {1, 1, 3, 3, gkGeneral},      {0, 0, -1, 1, gkGeneral},    {0, 0, -1, -1, gkGeneral},
        {0, 0, 1, -1, gkGeneral},     {1, 2, -3, 2.5, gkGeneral},  {4, 4, 3.9, -6, gkGeneral},
        {-2, 3, 5, 3.001, gkGeneral}, {7, -1, 6.5, -9, gkGeneral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")");
        const GLine line(At(c.x1, c.y1), At(c.x2, c.y2));
        EXPECT_TRUE(line.valid);
        EXPECT_EQ(line.GetKind(), c.kind);
        // The argument -1 asks for the stored angle, whose range of -180 to 180 is also that of
        // atan2.
        EXPECT_NEAR(line.GetAngle(-1), std::atan2(c.y2 - c.y1, c.x2 - c.x1) * 180.0 / M_PI, 1e-12);
        ExpectIntercepts(line, c.x1, c.y1);
    }
}

// Compared without tolerance, because a rounding error would move an axis direction off its exact
// value. The sign carries the direction, so downwards is -90 and not 270.
TEST(GLineFromPoints, AxisDirectionsAreExact) {
    EXPECT_EQ(GLine(At(0, 0), At(-1, 0)).GetAngle(-1), 180.0);
    EXPECT_EQ(GLine(At(0, 0), At(0, -2)).GetAngle(-1), -90.0);
    EXPECT_EQ(GLine(At(0, 0), At(0, 2)).GetAngle(-1), 90.0);
    EXPECT_EQ(GLine(At(0, 0), At(2, 0)).GetAngle(-1), 0.0);
}

TEST(GLineFromPoints, EqualPointsGiveAnUndefinedLine) {
    const GLine line(At(2, 3), At(2, 3));
    EXPECT_FALSE(line.valid);
    EXPECT_EQ(line.GetKind(), gkNone);
    EXPECT_EQ(line.GetX(), 0.0);
    EXPECT_EQ(line.GetY(), 0.0);
    // Capturing starts after construction, so the one message expected comes from GetAngle itself.
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.GetAngle(-1), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kUndefinedMessage);
}

// A circle of radius 0 still has a centre but is invalid, and one such end, first or second, is
// enough to make the line invalid. The kind stays gkGeneral, unlike the gkNone that equal points
// give.
TEST(GLineFromPoints, AnUndefinedEndMakesTheLineInvalidButNotUndefined) {
    const GCircle undefined(1, 1, 0);
    const GPoint point = At(5, 5);
    const GLine fromUndefined(undefined, point);
    const GLine toUndefined(point, undefined);
    for (const GLine* line : {&fromUndefined, &toUndefined}) {
        EXPECT_FALSE(line->valid);
        EXPECT_EQ(line->GetKind(), gkGeneral);
    }
}

TEST(GLineFromAngle, AngleIsWrappedAndKindFollowsIt) {
    struct Case {
        double x, y, angle;
        int kind;
        double storedAngle;
    };
    // Both ends of the range are allowed and are not folded into one: 540 - 360 stops at 180 and
    // -540 + 360 stops at -180. One degree further, 181 becomes -179.
    const Case cases[] = {
        {0, 5, 540, gkHorizontal, 180},   {3, 0, -270, gkVertical, 90},
        {0, 0, -180, gkHorizontal, -180}, {0, 0, 180, gkHorizontal, 180},
        {1, 2, 900, gkHorizontal, 180},   {1, 2, -540, gkHorizontal, -180},
        {4, 9, 360, gkHorizontal, 0},     {4, 9, -90, gkVertical, -90},
        {4, 9, 450, gkVertical, 90},      {6, 1, 181, gkGeneral, -179},
        {6, 1, -181, gkGeneral, 179},     {6, 1, 0.5, gkGeneral, 0.5},
        {-3, 2, 539.5, gkGeneral, 179.5}, {-3, 2, -300, gkGeneral, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        const GLine line(c.x, c.y, c.angle);
        EXPECT_TRUE(line.valid);
        EXPECT_EQ(line.GetKind(), c.kind);
        EXPECT_EQ(line.GetAngle(-1), c.storedAngle);
        ExpectIntercepts(line, c.x, c.y);
    }
}

TEST(GLineFromAngle, InterceptsOfAnObliqueLine) {
    const GLine line(5, 5, 30);
    EXPECT_NEAR(line.GetX(), -3.6603, 1e-4);
    EXPECT_NEAR(line.GetY(), 2.1132, 1e-4);
}

// The specified wrapping steps by 360 until the angle is in range.
double WrapByStepping(double angle) {
    // The comparison is strict, so exactly 180 stays where it is; the same holds for -180 below.
    while (angle > 180.0) {
        angle -= 360.0;
    }
    while (angle < -180.0) {
        angle += 360.0;
    }
    return angle;
}

// Some of these angles have no exact binary form and lie many turns away, so a shortcut could
// differ from stepping in the last bit.
TEST(GLineFromAngle, FarAnglesWrapBitForBitAsSteppingWould) {
    const double angles[] = {720.0,     -720.0,   721.5,       -721.5,       3600.7,
                             -7200.3,   36000.0,  -36000.0,    1e6 + 0.1,    -1e6 - 0.1,
                             12345.678, 98765.43, -54321.0625, 180.0 + 3600, -180.0 - 3600};
    for (double angle : angles) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        const double expected = WrapByStepping(angle);
        const double stored = GLine(0, 0, angle).GetAngle(-1);
        EXPECT_EQ(stored, expected);
        // Equality alone cannot tell 0.0 from -0.0. Stepping takes -720 over -360 to +0.0, whereas
        // fmod(-720, 360) is -0.0, and this line catches the difference.
        EXPECT_EQ(std::signbit(stored), std::signbit(expected));
    }
}

TEST(GLineFromAngle, HugeAndInfiniteAnglesDoNotHang) {
    const double huge = GLine(0, 0, 1e300).GetAngle(-1);
    EXPECT_GE(huge, -180.0);
    EXPECT_LE(huge, 180.0);
    // At this size, subtracting 360 rounds back to the same number, so stepping alone would loop
    // forever. The remainder from fmod is less than one turn and needs at most one step.
    EXPECT_EQ(huge, WrapByStepping(std::fmod(1e300, 360.0)));
    const double infinity = std::numeric_limits<double>::infinity();
    // An infinite angle has no remainder, so NaN is the expected answer; what matters besides is
    // that construction returns.
    EXPECT_TRUE(std::isnan(GLine(0, 0, infinity).GetAngle(-1)));
    EXPECT_TRUE(std::isnan(GLine(0, 0, -infinity).GetAngle(-1)));
}

// With an invalid object the angle is stored as given: 400 stays 400 and does not become 40.
TEST(GLineThroughObject, UndefinedObjectKeepsTheAngleUnwrapped) {
    const GLine line(GCircle(0, 0, 0), 400);
    EXPECT_FALSE(line.valid);
    EXPECT_EQ(line.GetKind(), gkGeneral);
    EXPECT_EQ(line.angle, 400.0);
}

TEST(GLineThroughObject, UsesTheObjectLocation) {
    const GLine line(At(3, -4), -270);
    EXPECT_TRUE(line.valid);
    EXPECT_EQ(line.GetKind(), gkVertical);
    EXPECT_EQ(line.GetAngle(-1), 90.0);
    EXPECT_EQ(line.GetX(), 3.0);
}

// A range above 0 adds 360 to negative angles only, so -0.5 becomes 359.5 and -180 becomes 180.
// The 7 acts like 1, while 0 and -1 leave the stored angle as it is.
TEST(GLineAngle, PositiveRangeAddsAFullTurnToNegativeAngles) {
    struct Case {
        double stored;
        int range;
        double expected;
    };
    const Case cases[] = {
        {-90, 1, 270}, {-90, -1, -90}, {-90, 0, -90}, {-180, 1, 180},   {-180, -1, -180},
        {180, 1, 180}, {45, 1, 45},    {0, 1, 0},     {-0.5, 7, 359.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " range " << c.range);
        EXPECT_EQ(GLine(0, 0, c.stored).GetAngle(c.range), c.expected);
    }
}

TEST(GLineSlope, UsesToRadian) {
    const double angle = 3.0;  // here ToRadian and DegToRad differ in the last bit
    // Guards the test itself: if both conversions gave the same tangent here, the exact
    // comparisons below could not tell which one is used.
    ASSERT_NE(std::tan(ToRadian(angle)), std::tan(DegToRad(angle)));
    const GLine line(1, 0, angle);
    EXPECT_EQ(line.GetSlope(), std::tan(ToRadian(angle)));
    // Through (1, 0) the y intercept is 0 - 1 * slope, so it shows the same conversion without
    // further rounding.
    EXPECT_EQ(line.GetY(), -std::tan(ToRadian(angle)));
}

TEST(GLineSlope, UndefinedLineReportsAndAnswersTheStoredValue) {
    const GLine line(At(0, 0), At(0, 0));
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.GetSlope(), 0.0);
    EXPECT_EQ(line.GetAngle(1), 0.0);
    // One message from each getter: a line without a kind reports again on a second request.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kUndefinedMessage + kUndefinedMessage);
}

TEST(GLineSlope, DefinedLinesWriteNothing) {
    testing::internal::CaptureStderr();
    const GLine line(At(0, 0), At(1, 2));
    line.GetSlope();
    line.GetAngle(-1);
    GLine(0, 0, 90).GetAngle(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A failing Set clears the validity and leaves kind, intercepts and angle alone. Since the kind is
// still set, GetAngle answers 30 without a message: the report depends on the kind, not on valid.
TEST(GLineSet, EqualPointsKeepThePreviousLine) {
    GLine line(2, 3, 30);
    const GLine before = line;
    EXPECT_FALSE(line.Set(At(1, 1), At(1, 1)));
    EXPECT_FALSE(line.valid);
    EXPECT_EQ(line.GetKind(), before.GetKind());
    EXPECT_EQ(line.GetX(), before.GetX());
    EXPECT_EQ(line.GetY(), before.GetY());
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.GetAngle(-1), 30.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Starts from a line without a kind, so kind and validity must both be written. The second Set
// goes through the object and angle form, where 540 is wrapped to 180.
TEST(GLineSet, SuccessReplacesTheLineAndValidity) {
    GLine line(At(1, 1), At(1, 1));
    ASSERT_FALSE(line.valid);
    EXPECT_TRUE(line.Set(At(0, 0), At(0, -2)));
    EXPECT_TRUE(line.valid);
    EXPECT_EQ(line.GetKind(), gkVertical);
    EXPECT_EQ(line.GetAngle(-1), -90.0);
    EXPECT_TRUE(line.Set(At(0, 5), 540));
    EXPECT_EQ(line.GetKind(), gkHorizontal);
    EXPECT_EQ(line.GetAngle(-1), 180.0);
    EXPECT_EQ(line.GetY(), 5.0);
}

TEST(GLineSet, ThroughAnUndefinedObjectFails) {
    GLine line(0, 0, 0);
    EXPECT_FALSE(line.Set(GCircle(0, 0, 0), 45));
    EXPECT_FALSE(line.valid);
}

// The target starts without a kind, so a match cannot come from what it held before. The flag and
// the two extra points travel along with the geometry.
TEST(GLineAssign, CopiesEveryFieldOfADefinedLine) {
    GLine source(1, 2, 60);
    source.auxFlag = true;
    source.point1.Set(7, 8);
    source.point2.Set(-1, -2);
    GLine target(At(0, 0), At(0, 0));
    target = source;
    EXPECT_TRUE(target.valid);
    EXPECT_EQ(target.GetKind(), source.GetKind());
    EXPECT_EQ(target.GetAngle(-1), 60.0);
    EXPECT_EQ(target.GetPoint(), source.GetPoint());
    EXPECT_TRUE(target.auxFlag);
    EXPECT_EQ(target.point1, kPoint(7, 8));
    EXPECT_EQ(target.point2, kPoint(-1, -2));
}

// A source without a kind has no geometry to hand over, so the target keeps its own and loses only
// valid and auxFlag. Circle assignment differs: it copies an undefined source in full.
TEST(GLineAssign, UndefinedSourceOnlyClearsTheFlags) {
    GLine target(1, 2, 60);
    target.auxFlag = true;
    const GLine before = target;
    target = GLine(At(3, 3), At(3, 3));
    EXPECT_FALSE(target.valid);
    EXPECT_FALSE(target.auxFlag);
    EXPECT_EQ(target.GetKind(), before.GetKind());
    EXPECT_EQ(target.angle, before.angle);
    EXPECT_EQ(target.GetPoint(), before.GetPoint());
}

// The kind decides about copying, not the validity. This source is invalid but gkGeneral, so its
// unwrapped 400 replaces the 60.
TEST(GLineAssign, InvalidButKindedSourceIsCopiedWithItsValidity) {
    GLine target(1, 2, 60);
    target = GLine(GCircle(0, 0, 0), 400);
    EXPECT_FALSE(target.valid);
    EXPECT_EQ(target.GetKind(), gkGeneral);
    EXPECT_EQ(target.angle, 400.0);
}

// Source and target are one object here, so clearing the target's flags before looking at the
// source would lose them. The defined line must come out with valid and auxFlag still set.
TEST(GLineAssign, SelfAssignmentChangesNothing) {
    GLine undefined(At(1, 1), At(1, 1));
    GLine& alias = undefined;
    undefined = alias;
    EXPECT_FALSE(undefined.valid);
    EXPECT_EQ(undefined.GetKind(), gkNone);

    GLine defined(0, 0, 45);
    defined.auxFlag = true;
    GLine& definedAlias = defined;
    defined = definedAlias;
    EXPECT_TRUE(defined.valid);
    EXPECT_TRUE(defined.auxFlag);
    EXPECT_EQ(defined.GetAngle(-1), 45.0);
}

}  // namespace
