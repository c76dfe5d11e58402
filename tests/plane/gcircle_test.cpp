/*
 * Exercises a circle whose radius may carry a sign. The kind follows that sign, and a radius of 0
 * or NaN makes the circle undefined and invalid although centre and radius are still stored. Set
 * replaces the definition and answers the validity, and assignment copies an undefined circle as
 * fully as a defined one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plane/Gcircle.h"
#include "plane/PlaneTestSupport.h"

using namespace chordmill;

namespace {

TEST(GCircle, KindFollowsTheSignOfTheRadius) {
    struct Case {
        double radius;
        int kind;
        bool valid;
    };
    // The case 1e-300 shows that no tolerance surrounds zero. Both -0.0 and NaN fail the
    // comparisons for greater and less than 0, so they end up without a kind.
    const Case cases[] = {
        {5, gkCirclePositive, true},
        {-5, gkCircleNegative, true},
        {1e-300, gkCirclePositive, true},
        {0, gkNone, false},
        {-0.0, gkNone, false},
        {std::numeric_limits<double>::quiet_NaN(), gkNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius);
        const GCircle circle(1, 2, c.radius);
        EXPECT_EQ(circle.GetKind(), c.kind);
        EXPECT_EQ(circle.valid, c.valid);
        EXPECT_FALSE(circle.auxFlag);
        EXPECT_EQ(circle.GetX(), 1.0);
        EXPECT_EQ(circle.GetY(), 2.0);
        EXPECT_EQ(circle.angle1, 0.0);
        EXPECT_EQ(circle.angle2, 0.0);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a correctly stored radius.
        if (std::isnan(c.radius)) {
            EXPECT_TRUE(std::isnan(circle.GetRadius()));
        } else {
            EXPECT_EQ(circle.GetRadius(), c.radius);
        }
    }
}

TEST(GCircleSet, AnswersValidityAndReplacesEverything) {
    GCircle circle(0, 0, 1);
    EXPECT_TRUE(circle.Set(3, 4, -2));
    EXPECT_EQ(circle.GetPoint(), kPoint(3, 4));
    EXPECT_EQ(circle.GetRadius(), -2.0);
    EXPECT_EQ(circle.GetKind(), gkCircleNegative);

    // A failing Set still takes the new values: the centre moves to (7, 8) and the former kind is
    // gone.
    EXPECT_FALSE(circle.Set(7, 8, 0));
    EXPECT_FALSE(circle.valid);
    EXPECT_EQ(circle.GetKind(), gkNone);
    EXPECT_EQ(circle.GetPoint(), kPoint(7, 8));

    // Validity has to be written on success too, or a circle once undefined would stay invalid.
    EXPECT_TRUE(circle.Set(1, 1, 10));
    EXPECT_TRUE(circle.valid);
    EXPECT_EQ(circle.GetKind(), gkCirclePositive);
}

TEST(GCircleAssign, CopiesEveryFieldEvenOfAnUndefinedCircle) {
    // The fields get values of their own, so that one left out of the copy shows up in the target.
    GCircle source(5, 6, 0);
    source.auxFlag = true;
    source.point1.Set(1, 2);
    source.point2.Set(3, 4);
    source.angle1 = 10;
    source.angle2 = 20;
    GCircle target(0, 0, 3);
    target = source;
    EXPECT_FALSE(target.valid);
    EXPECT_EQ(target.GetKind(), gkNone);
    EXPECT_EQ(target.GetPoint(), kPoint(5, 6));
    EXPECT_EQ(target.GetRadius(), 0.0);
    EXPECT_TRUE(target.auxFlag);
    EXPECT_EQ(target.point1, kPoint(1, 2));
    EXPECT_EQ(target.point2, kPoint(3, 4));
    EXPECT_EQ(target.angle1, 10.0);
    EXPECT_EQ(target.angle2, 20.0);
}

TEST(GCircleAssign, SelfAssignmentKeepsAnUndefinedCircleInvalid) {
    GCircle circle(1, 1, 0);
    // Going through a reference is still self-assignment, but avoids the warning that some
    // compilers give for a plain circle = circle.
    GCircle& alias = circle;
    circle = alias;
    EXPECT_FALSE(circle.valid);
    EXPECT_EQ(circle.GetKind(), gkNone);
}

}  // namespace
