#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plane/Math_.h"
#include "plane/PlaneMath.h"

using namespace chordmill;

namespace {

TEST(MathHelpers, IsNearZeroBoundIsTheDoubleNearestToOneBillionth) {
    struct Case {
        double value;
        bool nearZero;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, true},
        {-0.0, true},
        {1e-9, true},
        {-1e-9, true},
        {1.0000001e-9, false},
        {std::nextafter(1e-9, 1.0), false},
        {-std::nextafter(1e-9, 1.0), false},
        {infinity, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(IsNearZero(c.value), c.nearZero);
    }
}

TEST(MathHelpers, Square) {
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(Square(0.5), 0.25);
    EXPECT_TRUE(std::isinf(Square(1e200)));
}

TEST(MathHelpers, DegToRadMultipliesByPiBeforeDividing) {
    EXPECT_EQ(DegToRad(180.0), 3.141592653589793);
    EXPECT_EQ(DegToRad(-90.0), -3.141592653589793 / 2);
    EXPECT_EQ(DegToRad(0.0), 0.0);
    // At 3 degrees the two conversions differ in the last bit.
    EXPECT_EQ(DegToRad(3.0), 3.0 * 3.141592653589793 / 180.0);
    EXPECT_NE(DegToRad(3.0), ToRadian(3.0));
    EXPECT_NEAR(DegToRad(3.0), ToRadian(3.0), 1e-17);
}

}  // namespace
