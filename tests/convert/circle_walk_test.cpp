#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "convert/CircleWalk.h"
#include "plane/PlaneMath.h"

using namespace chordmill;

namespace {

struct Circle {
    double centreU, centreV, radius, startDegrees, stepDegrees;
    double growth = 0;  // of the scale per degree: a spiral
};

// Walks the circle as the chords did before the walk: cosine and sine of every accumulated
// angle. Checks every point against the bound, and that the exact points are exact to the bit.
void ExpectWithinBound(const Circle& c, int points) {
    const double lastScale = 1 + points * c.stepDegrees * c.growth;
    CircleWalk walk(c.centreU, c.centreV, c.radius, c.startDegrees, c.stepDegrees, c.growth,
                    std::max(1.0, lastScale));
    double angle = c.startDegrees;
    for (int k = 1; k <= points; ++k) {
        walk.Next();
        angle += c.stepDegrees;
        const double scale = 1 + (angle - c.startDegrees) * c.growth;
        const double u = c.centreU + c.radius * std::cos(ToRadian(angle)) * scale;
        const double v = c.centreV + c.radius * std::sin(ToRadian(angle)) * scale;
        ASSERT_DOUBLE_EQ(walk.Radius(), c.radius * scale);
        ASSERT_EQ(walk.Degrees(), angle);
        if (walk.ErrorBound() == 0) {
            ASSERT_EQ(walk.U(), u) << "point " << k;
            ASSERT_EQ(walk.V(), v) << "point " << k;
        }
        ASSERT_LE(std::fabs(walk.U() - u), walk.ErrorBound()) << "point " << k << " r " << c.radius;
        ASSERT_LE(std::fabs(walk.V() - v), walk.ErrorBound()) << "point " << k << " r " << c.radius;
    }
}

TEST(CircleWalk, TurnedPointsStayWithinTheirBoundOfTheExactOnes) {
    const Circle circles[] = {
        {0, 0, 10, 0, 1.62},  // the worked example's circle
        {-62.026, -3.207, 10.7, 143.1, -0.87},
        {1000, -2000, 0.5, -179.9, 5.1},  // far from the origin, small
        {0, 0, 5000, 90, -0.0511},        // large, fine steps
        {3.5, 7.25, 1e-3, 45, 30},        // tiny
        {0, 0, 123.456, -90, 0.0001},     // many turns barely apart
        // Spirals: an end point off the circle, outwards and inwards.
        {-62.026, -3.207, 10.7, 143.1, -0.87, -2e-4},
        {1000, -2000, 0.5, -179.9, 5.1, 3e-4},
        {0, 0, 5000, 90, -0.0511, 1e-3},
    };
    for (const Circle& circle : circles) {
        ExpectWithinBound(circle, 3 * CircleWalk::kExactEvery + 7);
    }
}

TEST(CircleWalk, RandomCirclesStayWithinTheirBound) {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        const Circle circle{(unit(random) - 0.5) * 2e4, (unit(random) - 0.5) * 2e4,
                            std::pow(10, unit(random) * 9 - 4), unit(random) * 360 - 180,
                            (unit(random) - 0.5) * std::pow(10, unit(random) * 4 - 3)};
        ExpectWithinBound(circle, 2 * CircleWalk::kExactEvery + 1);
    }
}

TEST(CircleWalk, EveryPointIsExactAfterTakingIt) {
    CircleWalk walk(1, 2, 3, 10, 2);
    for (int k = 0; k < 5; ++k) {
        walk.Next();
    }
    EXPECT_GT(walk.ErrorBound(), 0);
    walk.TakeExact();
    EXPECT_EQ(walk.ErrorBound(), 0);
    EXPECT_EQ(walk.U(), 1 + 3 * std::cos(ToRadian(walk.Degrees())));
    EXPECT_EQ(walk.V(), 2 + 3 * std::sin(ToRadian(walk.Degrees())));
}

}  // namespace
