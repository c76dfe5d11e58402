#include <gtest/gtest.h>

#include "plane/Gcircle.h"
#include "plane/Gline.h"
#include "plane/Gpoint.h"
#include "plane/Graphic.h"
#include "plane/PlaneTestSupport.h"

using namespace chordmill;

namespace {

void ExpectFreshBase(const Graphic& object) {
    EXPECT_EQ(object.point1, kPoint(0.0, 0.0));
    EXPECT_EQ(object.point2, kPoint(0.0, 0.0));
    EXPECT_FALSE(object.auxFlag);
}

TEST(GraphicKinds, CodesAreTheSharedNumbering) {
    EXPECT_EQ(gkNone, 0);
    EXPECT_EQ(gkGeneral, 1);
    EXPECT_EQ(gkVertical, 2);
    EXPECT_EQ(gkHorizontal, 3);
    EXPECT_EQ(gkCircleNegative, 4);
    EXPECT_EQ(gkCirclePositive, 5);
}

TEST(Graphic, FreshObjectsHaveZeroAuxiliaryPointsAndClearFlag) {
    {
        SCOPED_TRACE("point");
        ExpectFreshBase(GPoint(kPoint(4.0, -2.0)));
    }
    {
        SCOPED_TRACE("line from angle");
        ExpectFreshBase(GLine(1.0, 2.0, 30.0));
    }
    {
        SCOPED_TRACE("undefined line");
        const GPoint origin(kPoint(0.0, 0.0));
        ExpectFreshBase(GLine(origin, origin));
    }
    {
        SCOPED_TRACE("circle");
        ExpectFreshBase(GCircle(1.0, 1.0, 3.0));
    }
    {
        SCOPED_TRACE("undefined circle");
        ExpectFreshBase(GCircle(1.0, 1.0, 0.0));
    }
}

TEST(Graphic, GettersAnswerThroughTheBase) {
    const GPoint point(kPoint(1.5, -2.5));
    const GLine line(0.0, 5.0, 0.0);
    const GCircle circle(7.0, 8.0, -2.0);
    struct Case {
        const char* name;
        const Graphic& object;
        double x;
        double y;
        int kind;
    };
    const Case cases[] = {
        {"point", point, 1.5, -2.5, gkGeneral},
        {"horizontal line", line, 0.0, 5.0, gkHorizontal},
        {"circle", circle, 7.0, 8.0, gkCircleNegative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object.GetX(), c.x);
        EXPECT_EQ(c.object.GetY(), c.y);
        EXPECT_EQ(c.object.GetKind(), c.kind);
        EXPECT_EQ(c.object.GetPoint(), kPoint(c.x, c.y));
    }
}

TEST(Graphic, GetPointOfALineIsThePairOfIntercepts) {
    EXPECT_EQ(GLine(2.0, 5.0, 180.0).GetPoint(), kPoint(0.0, 5.0));
    EXPECT_EQ(GLine(3.0, 7.0, 90.0).GetPoint(), kPoint(3.0, 0.0));
}

}  // namespace
