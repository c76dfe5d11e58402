#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "InterpreterTestSupport.h"
#include "interpreter/Ncgeometry.h"

using namespace chordmill;

namespace {

constexpr double kNone = 9999.0;  // extents nothing was programmed into: -9999 .. 9999

struct ArcCase {
    const char* start;  // the block that reaches the arc's start point, after a tool change
    const char* arc;
    double centerX, centerY, centerZ, radius;
    double minX, maxX, minY, maxY;
};

const ArcCase kArcs[] = {
    // Start and end on the line through the centre parallel to X: a half circle over the top
    // or under the bottom, whichever way it runs.
    {"G00X0Y0", "G17G02X10.Y0I5.J0", 5, 0, 0, 5, 0, 10, 0, 5},
    {"G00X10.Y0", "G17G03X-10.Y0I-10.J0", 0, 0, 0, 10, -10, 10, 0, 10},
    {"G00X10.Y0", "G17G02X-10.Y0I-10.J0", 0, 0, 0, 10, -10, 10, -10, 0},
    // Starting on an axis direction and running a quarter to the next one.
    {"G00X0Y10.", "G17G03X-10.Y0I0J-10.", 0, 0, 0, 10, -10, 0, 0, 10},
    // From quadrant 1 to quadrant 4 counter-clockwise passes +Y, -X and -Y.
    {"G00X10.Y1.", "G17G03X10.Y-1.I-10.J-1.", 0, 0, 0, std::hypot(10, 1), -std::hypot(10, 1), 10,
     -std::hypot(10, 1), std::hypot(10, 1)},
    // Same quadrant, start angle above the end angle, clockwise: no extension...
    {"G00X6.Y8.", "G17G02X8.Y6.I-6.J-8.", 0, 0, 0, 10, 6, 8, 6, 8},
    // ... the other way round it runs almost all the way: every extension.
    {"G00X8.Y6.", "G17G02X6.Y8.I-8.J-6.", 0, 0, 0, 10, -10, 10, -10, 10},
    {"G00X6.Y8.", "G17G03X8.Y6.I-6.J-8.", 0, 0, 0, 10, -10, 10, -10, 10},
    // Quadrant 1 to quadrant 4 about (1, 2): clockwise passes +X only, counter-clockwise the rest.
    {"G00X9.Y8.", "G17G02X9.Y-4.I-8.J-6.", 1, 2, 0, 10, 9, 11, -4, 8},
    {"G00X9.Y8.", "G17G03X9.Y-4.I-8.J-6.", 1, 2, 0, 10, -9, 9, -8, 12},
    // G18: (X, Z) coordinates are the mirror of the plane's own frame (Z, X), so G02 runs
    // counter-clockwise in them: from X9 Z8 to X9 Z-4 about X1 Z2 it passes -X.
    {"G00X9.Z8.", "G18G02X9.Z-4.I-8.K-6.", 1, 0, 2, 10, -9, 9, kNone, -kNone},
    {"G00X9.Z8.", "G18G03X9.Z-4.I-8.K-6.", 1, 0, 2, 10, 9, 11, kNone, -kNone},
    // G19 works in (Y, Z) and updates only the Y extents.
    {"G00Y9.Z8.", "G19G02Y9.Z-4.J-8.K-6.", 0, 1, 2, 10, kNone, -kNone, 9, 11},
    {"G00Y9.Z8.", "G19G03Y9.Z-4.J-8.K-6.", 0, 1, 2, 10, kNone, -kNone, -9, 9},
    // A helix: the arc in XY, Z only moves along.
    {"G00X9.Y8.Z0", "G17G02X9.Y-4.Z-3.I-8.J-6.", 1, 2, 0, 10, 9, 11, -4, 8},
    // No offsets: radius 0, the start point is the centre and the box is that of the ends.
    {"G00X2.Y3.", "G17G03X4.Y5.", 2, 3, 0, 0, 2, 4, 3, 5},
};

TEST(MotionEvaluation, ArcCentreRadiusAndExtents) {
    for (const ArcCase& c : kArcs) {
        kNcGeometry geometry;
        const int row = AddBlocks(geometry, {"T1M06", c.start, c.arc});
        const std::string where = std::string(c.start) + " " + c.arc;
        EXPECT_DOUBLE_EQ(geometry.GetCenterX(row), c.centerX) << where;
        EXPECT_DOUBLE_EQ(geometry.GetCenterY(row), c.centerY) << where;
        EXPECT_DOUBLE_EQ(geometry.GetCenterZ(row), c.centerZ) << where;
        EXPECT_DOUBLE_EQ(geometry.GetRadius(row), c.radius) << where;
        EXPECT_DOUBLE_EQ(geometry.GetMinX(), c.minX) << where;
        EXPECT_DOUBLE_EQ(geometry.GetMaxX(), c.maxX) << where;
        EXPECT_DOUBLE_EQ(geometry.GetMinY(), c.minY) << where;
        EXPECT_DOUBLE_EQ(geometry.GetMaxY(), c.maxY) << where;
    }
}

TEST(MotionEvaluation, ArcExtentsNeedTheAxisProgrammed) {
    kNcGeometry geometry;
    // The arc names neither X nor Y, so its box changes no extents.
    AddBlocks(geometry, {"T1M06", "G00X9.Y8.", "G17G03I-8.J-6.Z-1."});
    EXPECT_EQ(geometry.GetMinX(), 9.0);
    EXPECT_EQ(geometry.GetMaxY(), 8.0);
    EXPECT_EQ(geometry.GetRadius(3), 10.0);
}

TEST(MotionEvaluation, LinearRowsHaveNoCentre) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X10.Y5.", "G02X20.Y5.I5.", "G33Z-1.", "G02X30.Y5.I5.J0"});
    EXPECT_EQ(geometry.GetX(1), 10.0);
    EXPECT_EQ(geometry.GetY(1), 5.0);
    EXPECT_EQ(geometry.GetZ(1), 500.0);
    EXPECT_EQ(geometry.GetRadius(1), 0.0);
    EXPECT_EQ(geometry.GetCenterX(1), 0.0);
    EXPECT_EQ(geometry.GetCenterX(2), 15.0);
    // A thread row has no centre either; the next arc still finds its own at its own row.
    EXPECT_EQ(geometry.GetCenterX(3), 0.0);
    EXPECT_EQ(geometry.GetCenterY(3), 0.0);
    EXPECT_EQ(geometry.GetRadius(3), 0.0);
    EXPECT_EQ(geometry.GetCenterX(4), 25.0);
    EXPECT_EQ(geometry.GetCenterY(4), 5.0);
    EXPECT_EQ(geometry.GetRadius(4), 5.0);
}

TEST(MotionEvaluation, ExtentsFollowTheProgrammedEndPoints) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X10.Y5."});
    EXPECT_EQ(geometry.GetMaxX(), 10.0);
    EXPECT_EQ(geometry.GetMinX(), 10.0);
    AddBlocks(geometry, {"X-3.", "Y7.", "Z-4."});
    EXPECT_EQ(geometry.GetMinX(), -3.0);
    EXPECT_EQ(geometry.GetMaxX(), 10.0);
    EXPECT_EQ(geometry.GetMinY(), 5.0);
    EXPECT_EQ(geometry.GetMaxY(), 7.0);
}

// The plane's own right-handed frame, in which G03 turns counter-clockwise: (X, Y) for G17,
// (Z, X) for G18, (Y, Z) for G19.
struct PlanePoint {
    double u;
    double v;
};

PlanePoint InFrame(int plane, double x, double y, double z) {
    switch (plane) {
        case 18:
            return {z, x};
        case 19:
            return {y, z};
        default:
            return {x, y};
    }
}

PlanePoint CentreInFrame(const kNcGeometry& geometry, int row, int plane) {
    switch (plane) {
        case 18:
            return {geometry.GetCenterZ(row), geometry.GetCenterX(row)};
        case 19:
            return {geometry.GetCenterY(row), geometry.GetCenterZ(row)};
        default:
            return {geometry.GetCenterX(row), geometry.GetCenterY(row)};
    }
}

// Degrees turned from s to e about c in the given direction, in (0, 360].
double Sweep(PlanePoint c, PlanePoint s, PlanePoint e, bool clockwise) {
    const double from = std::atan2(s.v - c.v, s.u - c.u);
    const double to = std::atan2(e.v - c.v, e.u - c.u);
    double turn = (clockwise ? from - to : to - from) * 180 / std::numbers::pi;
    while (turn <= 0) {
        turn += 360;
    }
    return turn;
}

TEST(MotionEvaluation, RadiusWordArcsInEveryPlaneSignAndDirection) {
    struct Plane {
        int code;
        const char* start;
        const char* end;  // the end point's words
        double s[3];
        double e[3];
    };
    const Plane planes[] = {
        {17, "G00X1.Y2.Z3.", "X7.Y-1.", {1, 2, 3}, {7, -1, 3}},
        {18, "G00X1.Y2.Z3.", "X7.Z-1.", {1, 2, 3}, {7, 2, -1}},
        {19, "G00X1.Y2.Z3.", "Y7.Z-1.", {1, 2, 3}, {1, 7, -1}},
    };
    for (const Plane& plane : planes) {
        for (const char* motion : {"G02", "G03"}) {
            for (const double r : {5.0, -5.0}) {
                kNcGeometry geometry;
                std::string arc = "G";
                arc.append(std::to_string(plane.code)).append(motion).append(plane.end);
                arc.append("R").append(std::to_string(r));
                const int row = AddBlocks(geometry, {plane.start, arc});
                const bool clockwise = std::string(motion) == "G02";
                const PlanePoint c = CentreInFrame(geometry, row, plane.code);
                const PlanePoint s = InFrame(plane.code, plane.s[0], plane.s[1], plane.s[2]);
                const PlanePoint e = InFrame(plane.code, plane.e[0], plane.e[1], plane.e[2]);
                EXPECT_DOUBLE_EQ(geometry.GetRadius(row), 5.0) << arc;
                EXPECT_NEAR(std::hypot(s.u - c.u, s.v - c.v), 5.0, 1e-12) << arc;
                EXPECT_NEAR(std::hypot(e.u - c.u, e.v - c.v), 5.0, 1e-12) << arc;
                const double sweep = Sweep(c, s, e, clockwise);
                if (r > 0) {
                    EXPECT_LE(sweep, 180.0) << arc;
                } else {
                    EXPECT_GT(sweep, 180.0) << arc;
                }
                // The centre's coordinate off the plane stays 0.
                if (plane.code == 17) {
                    EXPECT_EQ(geometry.GetCenterZ(row), 0.0) << arc;
                } else if (plane.code == 18) {
                    EXPECT_EQ(geometry.GetCenterY(row), 0.0) << arc;
                } else {
                    EXPECT_EQ(geometry.GetCenterX(row), 0.0) << arc;
                }
                EXPECT_FALSE(geometry.IsArcUnformable(row)) << arc;
            }
        }
    }
}

TEST(MotionEvaluation, RadiusWordArcsWorkedByHand) {
    struct HandCase {
        const char* start;
        const char* arc;
        double centerX, centerY, centerZ;
    };
    const HandCase cases[] = {
        // A quarter counter-clockwise from (0, 0) to (10, 10): centre (0, 10).
        {"G00X0Y0", "G17G03X10.Y10.R10.", 0, 10, 0},
        {"G00X0Y0", "G17G02X10.Y10.R10.", 10, 0, 0},
        {"G00X0Y0", "G17G03X10.Y10.R-10.", 10, 0, 0},
        // G18 seen from +Y: Z to the right, X up. G02 from X0 Z0 to X10 Z10 with R10 turns
        // clockwise there, by a quarter about Z10 X0.
        {"G00X0Z0", "G18G02X10.Z10.R10.", 0, 0, 10},
        {"G00X0Z0", "G18G03X10.Z10.R10.", 10, 0, 0},
        {"G00Y0Z0", "G19G03Y10.Z10.R10.", 0, 0, 10},
        {"G00Y0Z0", "G19G02Y10.Z10.R10.", 0, 10, 0},
    };
    for (const HandCase& c : cases) {
        kNcGeometry geometry;
        const int row = AddBlocks(geometry, {c.start, c.arc});
        EXPECT_NEAR(geometry.GetCenterX(row), c.centerX, 1e-12) << c.arc;
        EXPECT_NEAR(geometry.GetCenterY(row), c.centerY, 1e-12) << c.arc;
        EXPECT_NEAR(geometry.GetCenterZ(row), c.centerZ, 1e-12) << c.arc;
        EXPECT_EQ(geometry.GetRadius(row), 10.0) << c.arc;
    }
}

struct RadiusEdgeCase {
    const char* arc;  // from X0 Y0 Z0
    bool formed;
    double centerX;
    double centerY;
    double radius;
};

const RadiusEdgeCase kRadiusEdges[] = {
    {"G02X10.Y0R5.", true, 5, 0, 5},
    {"G02X10.Y0R4.999", true, 5, 0, 5},  // a rounded R still means the semicircle
    {"G03X10.Y0R-4.998", true, 5, 0, 5},
    {"G02X10.Y0R4.997", false, 0, 0, 0},  // short by more than 0.002
    {"G02X10.Y0R0", false, 0, 0, 0},
    {"G02X10.Y0R", false, 0, 0, 0},         // R without a value
    {"G02X0Y0Z-1.R5.", false, 0, 0, 0},     // start and end coincide in the plane
    {"G02X10.Y0I5.R7.", true, 5, 0, 5},     // offsets win over R
    {"G18G02X10.Y0J3.R5.", true, 5, 0, 5},  // J is no offset of G18
    {"G02X10.Y0", false, 0, 0, 0},          // neither offsets nor R
};

TEST(MotionEvaluation, RadiusWordEdgeCases) {
    for (const RadiusEdgeCase& c : kRadiusEdges) {
        kNcGeometry geometry;
        const int row = AddBlocks(geometry, {"G00X0Y0Z0", c.arc});
        EXPECT_EQ(geometry.IsArcUnformable(row), !c.formed) << c.arc;
        EXPECT_EQ(geometry.GetUnformableArcRows().size(), c.formed ? 0u : 1u) << c.arc;
        EXPECT_NEAR(geometry.GetRadius(row), c.radius, 1e-12) << c.arc;
        if (c.formed) {
            EXPECT_NEAR(geometry.GetCenterX(row), c.centerX, 1e-12) << c.arc;
            EXPECT_NEAR(geometry.GetCenterY(row) + geometry.GetCenterZ(row), c.centerY, 1e-12)
                << c.arc;
        } else {
            // Radius 0: the start point is the centre.
            EXPECT_EQ(geometry.GetCenterX(row), 0.0) << c.arc;
        }
    }
}

TEST(MotionEvaluation, ArcsThatDoNotMoveAreNotRecordedAsUnformable) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G02X10.Y0R1.", "G02X10.Y0R1.", "G00X0", "G02X5.R0", "G03X5.Y3.R-9."});
    EXPECT_FALSE(geometry.IsArcUnformable(1));  // row 1 never moves
    EXPECT_FALSE(geometry.IsArcUnformable(2));  // no move at all
    EXPECT_TRUE(geometry.IsArcUnformable(4));
    EXPECT_FALSE(geometry.IsArcUnformable(5));
    EXPECT_EQ(geometry.GetUnformableArcRows(), std::vector<int>{4});
    EXPECT_FALSE(geometry.IsArcUnformable(0));  // row 0 means the last row, 5
}

}  // namespace
