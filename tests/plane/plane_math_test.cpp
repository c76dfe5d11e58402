#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plane/PlaneMath.h"

using namespace chordmill;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectSameDouble(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
        return;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "sign of " << actual;
}

TEST(KPoint, CopyAndSet) {
    const kPoint original(1.5, -2.5);
    const kPoint copy(original);
    EXPECT_EQ(copy.x, 1.5);
    EXPECT_EQ(copy.y, -2.5);
    kPoint point(0, 0);
    point.Set(3, 4);
    EXPECT_EQ(point.x, 3.0);
    EXPECT_EQ(point.y, 4.0);
}

TEST(KPoint, EqualityIsExact) {
    EXPECT_TRUE(kPoint(1, 2) == kPoint(1, 2));
    EXPECT_TRUE(kPoint(-0.0, 0.0) == kPoint(0.0, -0.0));
    EXPECT_FALSE(kPoint(1, 2) == kPoint(1, std::nextafter(2.0, 3.0)));
    EXPECT_FALSE(kPoint(1, 2) == kPoint(2, 2));
    EXPECT_FALSE(kPoint(kNaN, 0) == kPoint(kNaN, 0));
}

TEST(KPoint, AssignmentWritesOnlyWhenTheValuesDiffer) {
    kPoint target(0.0, 0.0);
    kPoint& result = (target = kPoint(-0.0, 0.0));
    EXPECT_EQ(&result, &target);
    EXPECT_FALSE(std::signbit(target.x)) << "equal values leave the target as it was";

    target = kPoint(kNaN, 7.0);
    EXPECT_TRUE(std::isnan(target.x));
    EXPECT_EQ(target.y, 7.0);
    target = kPoint(kNaN, 8.0);
    EXPECT_EQ(target.y, 8.0) << "a NaN coordinate never compares equal, so it always copies";

    target = kPoint(5.0, 6.0);
    EXPECT_EQ(target.x, 5.0);
    EXPECT_EQ(target.y, 6.0);
}

TEST(MaxMin, TiesAndNaNsFollowTheComparisons) {
    struct Case {
        double a, b, max, min;
    };
    const Case cases[] = {
        {1, 2, 2, 1},
        {2, 1, 2, 1},
        {-3, -7, -3, -7},
        {0.0, -0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0, -0.0},
        {kNaN, 1, 1, kNaN},
        {1, kNaN, kNaN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        ExpectSameDouble(MaxOf(c.a, c.b), c.max);
        ExpectSameDouble(MinOf(c.a, c.b), c.min);
    }
}

TEST(MaxMin, Integers) {
    EXPECT_EQ(MaxOf(3, 5), 5);
    EXPECT_EQ(MaxOf(5, 3), 5);
    EXPECT_EQ(MaxOf(-4, -4), -4);
    EXPECT_EQ(MinOf(3, 5), 3);
    EXPECT_EQ(MinOf(5, 3), 3);
    EXPECT_EQ(MinOf(-4, -9), -9);
}

TEST(AngleConversion, SingleFactors) {
    EXPECT_EQ(ToDegree(3.141592653589793), 180.0);
    EXPECT_EQ(ToRadian(180.0), 3.141592653589793);
    EXPECT_EQ(ToDegree(1.0), 57.29577951308232);
    EXPECT_EQ(ToRadian(1.0), 0.017453292519943295);
    EXPECT_EQ(ToDegree(-0.5), -0.5 * 57.29577951308232);
}

TEST(SwapValues, ExchangesBoth) {
    double a = 1.25;
    double b = -7.5;
    SwapValues(a, b);
    EXPECT_EQ(a, -7.5);
    EXPECT_EQ(b, 1.25);
}

TEST(IsZero, BoundIsTheDoubleNearestToTheNegativePowerOfTen) {
    struct Case {
        double value;
        int digits;
        bool zero;
    };
    const Case cases[] = {
        {1e-14, 14, true},
        {-1e-14, 14, true},
        {std::nextafter(1e-14, 1.0), 14, false},
        {1.0, 0, true},
        {std::nextafter(1.0, 2.0), 0, false},
        {1e-3, 3, true},
        {0.0011, 3, false},
        {1e-70, 70, true},
        {std::nextafter(1e-70, 1.0), 70, false},
        {100.0, -2, true},
        {100.5, -2, false},
        {0.0, 300, true},
        {kNaN, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits << " digits");
        EXPECT_EQ(IsZero(c.value, c.digits), c.zero);
    }
}

TEST(IsEqual, RelativeBoundWithAnAbsoluteFloorNearZero) {
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {1e20, 1e20 + 16384, true}, {1e20, 1e20 + 32768, false}, {0.0, 1e-17, true},
        {0.0, 1e-15, false},        {1.0, 1.0 + 0x1p-52, true},  {1.0, 1.0 + 0x1p-51, false},
        {-2.5, -2.5, true},         {kNaN, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(IsEqual(c.a, c.b), c.equal);
        EXPECT_EQ(IsEqual(c.b, c.a), c.equal);
    }
}

TEST(AngleOf, DirectionInDegrees) {
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0},        {0, 0, 0, 1, 90},   {0, 0, -1, 0, 180}, {0, 0, 1, -1, -45},
        {0, 0, -1, -0.0, -180}, {2, 3, 2, -5, -90}, {0, 0, 1, 0, 0},    {-1, -1, -2, -2, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")");
        EXPECT_NEAR(AngleOf(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-12);
        EXPECT_EQ(AngleOf(kPoint(c.x1, c.y1), kPoint(c.x2, c.y2)), AngleOf(c.x1, c.y1, c.x2, c.y2));
    }
    EXPECT_EQ(AngleOf(0, 0, -1, 0), 180.0);
    EXPECT_EQ(AngleOf(0, 0, -1, -0.0), -180.0);
}

TEST(HypotAndDistance, PlaneAndSpace) {
    EXPECT_EQ(Hypot(3, 4), 5.0);
    EXPECT_EQ(Hypot(-3, -4), 5.0);
    EXPECT_EQ(Hypot(1, 2, 2), 3.0);
    EXPECT_EQ(Distance(0, 0, 3, 4), 5.0);
    EXPECT_EQ(Distance(3, 4, 0, 0), 5.0);
    EXPECT_EQ(Distance(1, 1, 1, 1), 0.0);
    EXPECT_EQ(Distance(0, 0, 0, 1, 2, 2), 3.0);
    EXPECT_EQ(Distance(1, 2, 2, 0, 0, 0), 3.0);
}

}  // namespace
