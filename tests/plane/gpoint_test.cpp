/*
 * Exercises points, above all those where a line crosses a circle. The direction of the line
 * orders the two crossings: choice 2 takes the one further along, 1 the one behind and 0 the
 * middle of the chord. Fixed cases, a sweep of angles through the centre and lines passing beside
 * it are compared with results worked out separately. A miss, an undefined line or an undefined
 * circle gives an invalid point at the origin and no message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plane/Gcircle.h"
#include "plane/Gline.h"
#include "plane/Gpoint.h"
#include "plane/PlaneTestSupport.h"

using namespace chordmill;

namespace {

double Radians(double degrees) {
    return degrees * M_PI / 180.0;
}

TEST(GPoint, FromAPoint) {
    const GPoint point(kPoint(1.5, -2.25));
    EXPECT_TRUE(point.valid);
    EXPECT_EQ(point.GetKind(), gkGeneral);
    EXPECT_EQ(point.GetPoint(), kPoint(1.5, -2.25));
}

// The line is given by a point on it and an angle in degrees; x and y are the crossing expected
// for the choice.
struct CrossingCase {
    const char* name;
    double lineX, lineY, lineAngle;
    double cx, cy, radius;
    int choice;
    double x, y;
};

TEST(GPointIntersection, KnownCrossings) {
    // At 45 degrees both coordinates of a point at radius 10 are 10 / sqrt(2), which is sqrt(50)
    // or about 7.071.
    const double s = std::sqrt(50.0);
    // In the first case the line passes through the centre, so radius 2 at 30 degrees adds sqrt(3)
    // to x and 1 to y. The vertical line at x = 3 meets radius 5 at sqrt(25 - 9) = 4. A negative
    // radius gives the same point as a positive one, and a touching line gives one point for both
    // choices.
    const CrossingCase cases[] = {
        {"oblique, off centre", 5, 5, 30, 5, 5, 2, 2, 5 + std::sqrt(3.0), 6},
        {"45 ahead", 0, 0, 45, 0, 0, 10, 2, s, s},
        {"45 behind", 0, 0, 45, 0, 0, 10, 1, -s, -s},
        {"135 ahead", 0, 0, 135, 0, 0, 10, 2, -s, s},
        {"-135 ahead", 0, 0, -135, 0, 0, 10, 2, -s, -s},
        {"-45 behind", 0, 0, -45, 0, 0, 10, 1, -s, s},
        {"negative radius", 0, 0, 45, 0, 0, -10, 2, s, s},
        {"vertical up", 0, 0, 90, 0, 0, 10, 2, 0, 10},
        {"vertical down", 0, 0, -90, 0, 0, 10, 2, 0, -10},
        {"vertical up, behind", 0, 0, 90, 0, 0, 10, 1, 0, -10},
        {"vertical off centre", 3, 0, 90, 0, 0, 5, 2, 3, 4},
        {"horizontal right", 0, 0, 0, 0, 0, 10, 2, 10, 0},
        {"horizontal left", 0, 0, 180, 0, 0, 10, 2, -10, 0},
        {"horizontal left, behind", 0, 0, 180, 0, 0, 10, 1, 10, 0},
        {"horizontal touching", 0, 10, 0, 0, 0, 10, 2, 0, 10},
        {"horizontal touching, other", 0, 10, 0, 0, 0, 10, 1, 0, 10},
        {"vertical touching", 10, 0, -90, 0, 0, 10, 2, 10, 0},
        {"chord midpoint", 0, 5, 0, 0, 0, 10, 0, 0, 5},
        {"vertical chord midpoint", 3, 0, 90, 0, 0, 10, 0, 3, 0},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GPoint point(GLine(c.lineX, c.lineY, c.lineAngle), GCircle(c.cx, c.cy, c.radius),
                           c.choice);
        EXPECT_TRUE(point.valid);
        EXPECT_NEAR(point.GetX(), c.x, 1e-12);
        EXPECT_NEAR(point.GetY(), c.y, 1e-12);
    }
}

TEST(GPointIntersection, ExactResultsOnTheAxes) {
    const GCircle circle(0, 0, 10);
    // Vertical lines must give exact coordinates. A slope would not serve, as tan(90 degrees)
    // comes out near 1.6e16 in a double.
    EXPECT_EQ(GPoint(GLine(0, 0, 90), circle, 2).GetPoint(), kPoint(0, 10));
    EXPECT_EQ(GPoint(GLine(0, 0, -90), circle, 2).GetPoint(), kPoint(0, -10));
    // tan(180 degrees) is not exactly 0, so y carries a trace of it.
    const GPoint left(GLine(0, 0, 180), circle, 2);
    EXPECT_EQ(left.GetX(), -10.0);
    // The tangent is about -1.2e-16, and times the x of -10 this leaves roughly 1e-15 in y, within
    // the bound of the next line.
    EXPECT_NE(left.GetY(), 0.0);
    EXPECT_NEAR(left.GetY(), 0.0, 1e-14);
}

// Part of the arc conversion: the line through the centre at any step angle, including angles
// beyond -180 to 180, meets the circle at the centre plus the radius in that direction.
TEST(GPointIntersection, LineThroughCentreGivesTheCirclePointOfItsAngle) {
    struct Circle {
        double cx, cy, radius;
    };
    const Circle circles[] = {{0, 0, 10}, {12.5, -3.25, 0.75}, {-250, 400, 125}};
    for (const Circle& c : circles) {
        const GCircle circle(c.cx, c.cy, c.radius);
        const GPoint centre(kPoint(c.cx, c.cy));
        GLine line(0, 0, 0);
        // The sweep starts exactly on -540 and covers three turns. Steps of 0.37 bring it close to
        // the axis directions, where the slope is very steep or very flat.
        for (double angle = -540.0; angle <= 540.0; angle += 0.37) {
            SCOPED_TRACE(testing::Message()
                         << "centre (" << c.cx << "," << c.cy << ") angle " << angle);
            // The line object is reused, so Set must replace the former angle completely. If it
            // fails, the comparisons below mean nothing, hence the assertion that stops the test.
            ASSERT_TRUE(line.Set(centre, angle));
            const GPoint ahead(line, circle, 2);
            const GPoint behind(line, circle, 1);
            // The bound grows with the coordinates, because rounding errors do: for the last
            // circle it is 1e-9 * 775, about 7.8e-7.
            const double tolerance = 1e-9 * (c.radius + std::fabs(c.cx) + std::fabs(c.cy));
            EXPECT_TRUE(ahead.valid);
            // The angle goes in unwrapped. Sine and cosine repeat after a turn, so the expected
            // point does not rest on the wrapping inside the line.
            EXPECT_NEAR(ahead.GetX(), c.cx + c.radius * std::cos(Radians(angle)), tolerance);
            EXPECT_NEAR(ahead.GetY(), c.cy + c.radius * std::sin(Radians(angle)), tolerance);
            EXPECT_NEAR(behind.GetX(), c.cx - c.radius * std::cos(Radians(angle)), tolerance);
            EXPECT_NEAR(behind.GetY(), c.cy - c.radius * std::sin(Radians(angle)), tolerance);
        }
    }
}

// A line that misses the centre: choice 2 is the crossing further along the direction.
TEST(GPointIntersection, OffCentreLinesPickTheCrossingAhead) {
    struct Case {
        double px, py, angle;
    };
    // These points lie inside the radius of 10, the furthest being (0, 9), so a line through them
    // crosses the circle twice in any direction.
    const Case cases[] = {{1, 2, 30}, {1, 2, 150}, {-3, 4, -100}, {2, -6, 80}, {0, 9, 181}};
    const double radius = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "through (" << c.px << "," << c.py << ") at " << c.angle);
        // Solve |p + t u| = r for t along the unit direction u.
        const double ux = std::cos(Radians(c.angle));
        const double uy = std::sin(Radians(c.angle));
        // As u has length 1, the equation becomes t * t + 2 * along * t + |p|^2 - r^2 = 0, solved
        // by -along plus or minus the root. For (1, 2) at 30 degrees along is 1.866 and the root
        // 9.924, so t is 8.058 ahead and -11.790 behind.
        const double along = c.px * ux + c.py * uy;
        const double root =
            std::sqrt(along * along - (c.px * c.px + c.py * c.py) + radius * radius);
        const double tAhead = -along + root;
        const double tBehind = -along - root;
        const GLine line(c.px, c.py, c.angle);
        const GCircle circle(0, 0, radius);
        const GPoint ahead(line, circle, 2);
        const GPoint behind(line, circle, 1);
        EXPECT_NEAR(ahead.GetX(), c.px + tAhead * ux, 1e-9);
        EXPECT_NEAR(ahead.GetY(), c.py + tAhead * uy, 1e-9);
        EXPECT_NEAR(behind.GetX(), c.px + tBehind * ux, 1e-9);
        EXPECT_NEAR(behind.GetY(), c.py + tBehind * uy, 1e-9);
    }
}

TEST(GPointIntersection, FailuresLeaveThePointInvalidAtTheOrigin) {
    const GPoint origin(kPoint(0, 0));
    struct Case {
        const char* name;
        GLine line;
        GCircle circle;
    };
    // The oblique line passes the centre at 20 * cos(30 degrees), about 17.3, well outside radius
    // 10. The undefined line comes from two equal points and so has no kind.
    const Case cases[] = {
        {"horizontal miss", GLine(0, 20, 0), GCircle(0, 0, 10)},
        {"oblique miss", GLine(0, 20, 30), GCircle(0, 0, 10)},
        {"vertical miss", GLine(11, 0, 90), GCircle(0, 0, 10)},
        {"undefined line", GLine(origin, origin), GCircle(0, 0, 10)},
        {"circle of radius 0", GLine(0, 0, 45), GCircle(0, 0, 0)},
    };
    // Asking the undefined line for its angle or slope would write a message, so the intersection
    // has to turn it down before doing that.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int choice : {1, 2}) {
            const GPoint point(c.line, c.circle, choice);
            EXPECT_FALSE(point.valid);
            // The origin can also be a real crossing, so callers must look at valid and not at the
            // coordinates.
            EXPECT_EQ(point.GetPoint(), kPoint(0, 0));
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(GPointIntersection, NearTouchWithinTheBoundCountsAsTouching) {
    // The discriminant of a vertical line 1e-11 inside the rim is about 2e-10, below 1e-9.
    const GCircle circle(0, 0, 10);
    // Roughly 100 - (10 - 1e-11)^2 = 2 * 10 * 1e-11 = 2e-10. Taken as an ordinary crossing, y
    // would be the root of that, about 1.4e-5; counted as touching, it is exactly 0.
    const GPoint point(GLine(10 - 1e-11, 0, 90), circle, 2);
    EXPECT_TRUE(point.valid);
    EXPECT_EQ(point.GetY(), 0.0);
}

}  // namespace
