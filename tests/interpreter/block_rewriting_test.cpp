#include <gtest/gtest.h>

#include <string>

#include "InterpreterTestSupport.h"
#include "interpreter/BlockRewriting.h"
#include "interpreter/Ncgeometry.h"

using namespace chordmill;

namespace {

struct RewriteCase {
    const char* code;
    const char* working;
    bool dwell;
    bool toolChange;
};

// From the code text to the working text, with the tool before the block at X1.5 Y-2.25 Z30.
const RewriteCase kRewrites[] = {
    {"G04X2.", "G04P2000", true, false},
    {"G4X0.0015", "G04P1", true, false},
    {"G04 X1.5", "G04P1500", true, false},
    {"N5G04X2.M08", "G04P2000", true, false},  // the other words go too
    {"G04P500", "G04P500", false, false},
    {"G40X2.", "G40X2.", false, false},  // G4 is found in G40, which is no dwell
    {"G43H1X2.", "G43H1X2.", false, false},
    {"G41G04X1.", "G04P1000", true, false},
    // A reference return, a data setting and a macro call keep their G words only.
    {"G91G28Z0.", "G91G28", false, false},
    {"G28X10.Y0", "G28", false, false},
    {"G30G91Z0.", "G30G91", false, false},
    {"G10L2P1X5.Y-3.Z0.", "G10", false, false},
    {"G65P9000X1.A2.", "G65", false, false},
    // So do the settings of a coordinate system: an origin, a centre, a mirror axis.
    {"G52X5.Y-3.", "G52", false, false},
    {"G68X0.Y0.R30.", "G68", false, false},
    {"G51X0.Y0.P2.", "G51", false, false},
    {"G51.1X10.", "G51.1", false, false},
    {"G50.1X0.", "G50.1", false, false},
    {"G69G00X1.", "G69G00X1.", false, false},  // their ends still move
    {"T5M06", "T5M06X0.000Y0.000Z500.000", false, true},
    {"M6T5", "M6T5X0.000Y0.000Z500.000", false, true},
    {"T5M06Z100.", "T5M06Z100.X0.000Y0.000Z500.000", false, true},
    {"M03M06", "M03M06", false, false},  // only the first M word counts
    {"M99", "M99\nG90G00X0Y0Z500.", false, false},
    {"G92X0Y0", "G92X0Y0", false, false},
    {"G90X1.", "G90X1.Y-2.25000Z30.00000", false, false},
    {"G90", "G90X1.50000Y-2.25000Z30.00000", false, false},
    {"G90G01X1.Y2.Z3.", "G90G01X1.Y2.Z3.", false, false},
    {"G90T1M06", "G90T1M06X0.000Y0.000Z500.000", false, true},
    {"G01X1.", "G01X1.", false, false},
    {"", "", false, false},
};

TEST(SpecialBlocks, RewriteTheCodeTextIntoTheWorkingText) {
    const double previousEnd[] = {1.5, -2.25, 30.0};
    for (const RewriteCase& c : kRewrites) {
        String working = c.code;
        const SpecialBlock found =
            RewriteSpecialBlocks(working, BlockWords(working), ToolChangeRule{}, previousEnd);
        EXPECT_EQ(working, c.working) << c.code;
        // A text rewritten without saying so would be read through words of the old one.
        EXPECT_TRUE(found.rewritten || working == c.code) << c.code;
        EXPECT_EQ(found.dwell, c.dwell) << c.code;
        EXPECT_EQ(found.toolChange, c.toolChange) << c.code;
    }
}

TEST(SpecialBlocks, ToolChangeFollowsTheRule) {
    const double previousEnd[] = {0, 0, 0};
    String working = "M07";
    EXPECT_TRUE(RewriteSpecialBlocks(working, BlockWords(working), {7, -10, 20.5, 300}, previousEnd)
                    .toolChange);
    EXPECT_EQ(working, "M07X-10.000Y20.500Z300.000");
    working = "M06";
    EXPECT_FALSE(
        RewriteSpecialBlocks(working, BlockWords(working), {7, -10, 20.5, 300}, previousEnd)
            .toolChange);
    EXPECT_EQ(working, "M06");
}

TEST(SpecialBlocks, ADwellKeepsThePositionAndTheExtents) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X5.Y1.", "G04X2.", "G4X0.0015", "G04P500"});
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(geometry.GetX(row), 5.0) << row;
        EXPECT_EQ(geometry.nonModal.GetText(row), "G04") << row;
    }
    EXPECT_EQ(geometry.GetMaxX(), 5.0);
    EXPECT_EQ(geometry.GetMinX(), 5.0);
    EXPECT_EQ(geometry.GetText(3), "G4X0.0015");  // the line itself is kept as read
    // Right after a tool change the dwell's X programs nothing either.
    AddBlocks(geometry, {"T2M06", "G04X2."});
    EXPECT_EQ(geometry.GetX(6), 0.0);
    EXPECT_EQ(geometry.GetMaxX(), -9999.0);
    EXPECT_EQ(geometry.GetMinX(), 9999.0);
}

TEST(SpecialBlocks, G40IsNoDwell) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X5.", "G40X2."});
    EXPECT_EQ(geometry.GetX(2), 2.0);
    EXPECT_EQ(geometry.GetMinX(), 2.0);
    EXPECT_EQ(geometry.GetCompensation(2), 0);
}

TEST(SpecialBlocks, AReferenceReturnKeepsThePositionAndSetsItsDistanceMode) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X10.Z20.", "G91G28Z5.X3.", "Z-2."});
    EXPECT_EQ(geometry.GetX(2), 10.0);
    EXPECT_EQ(geometry.GetZ(2), 20.0);
    EXPECT_EQ(geometry.GetDistanceMode(2), 91);  // G91 G28 leaves G91 in force, as on a control
    EXPECT_EQ(geometry.GetZ(3), 18.0);
    EXPECT_EQ(geometry.GetMaxX(), 10.0);  // its X is no programmed position
    EXPECT_EQ(geometry.nonModal.GetText(2), "G28");
}

TEST(SpecialBlocks, AToolChangeMovesToTheChangePositionAndClearsTheExtents) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X30.Y-4.Z7.", "T5M06"});
    EXPECT_EQ(geometry.GetX(2), 0.0);
    EXPECT_EQ(geometry.GetY(2), 0.0);
    EXPECT_EQ(geometry.GetZ(2), 500.0);
    EXPECT_EQ(geometry.GetMaxX(), -9999.0);
    EXPECT_EQ(geometry.GetMinX(), 9999.0);
    EXPECT_EQ(geometry.GetMaxY(), -9999.0);
    EXPECT_EQ(geometry.GetMinY(), 9999.0);
    AddBlocks(geometry, {"G01X7.", "T6M06Z100.", "M03M06"});
    EXPECT_EQ(geometry.GetMaxX(), -9999.0);  // cleared again by the second change
    EXPECT_EQ(geometry.GetX(4), 0.0);
    EXPECT_EQ(geometry.GetZ(4), 100.0);  // the block's own Z wins
    EXPECT_EQ(geometry.GetZ(5), 100.0);  // M03M06 is no tool change
    AddBlocks(geometry, {"X-2.Y3."});
    EXPECT_EQ(geometry.GetMaxX(), -2.0);
    EXPECT_EQ(geometry.GetMinX(), -2.0);
    EXPECT_EQ(geometry.GetMaxY(), 3.0);
}

TEST(SpecialBlocks, SubprogramEndReturnsToTheStart) {
    for (const char* before : {"G90G01X12.Y3.Z-4.", "G91G02X12.Y3.Z-4.I6."}) {
        kNcGeometry geometry;
        AddBlocks(geometry, {"G18", before, "M99", "X5."});
        EXPECT_EQ(geometry.GetX(3), 0.0) << before;
        EXPECT_EQ(geometry.GetY(3), 0.0) << before;
        EXPECT_EQ(geometry.GetZ(3), 500.0) << before;
        EXPECT_TRUE(geometry.IsG00(4)) << before;
        EXPECT_EQ(geometry.GetDistanceMode(4), 90) << before;
        EXPECT_EQ(geometry.GetX(4), 5.0) << before;
        EXPECT_EQ(geometry.GetZ(4), 500.0) << before;
        EXPECT_EQ(geometry.GetPlane(4), 18) << before;  // M99 does not set the plane
    }
}

TEST(SpecialBlocks, CoordinateSettingDeclaresThePositionAndMovesNothing) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X10.Y4.Z2.", "G92X0Y0", "Y1.", "G91G92Z5.", "Z1."});
    EXPECT_EQ(geometry.GetX(2), 0.0);
    EXPECT_EQ(geometry.GetY(2), 0.0);
    EXPECT_EQ(geometry.GetZ(2), 2.0);  // an axis it does not name keeps its value
    EXPECT_FALSE(geometry.IsMove(2));
    EXPECT_EQ(geometry.GetDistanceMode(2), 90);
    EXPECT_TRUE(geometry.IsG01(2));
    EXPECT_EQ(geometry.GetX(3), 0.0);
    EXPECT_EQ(geometry.GetY(3), 1.0);
    // Its values are positions in incremental mode too.
    EXPECT_EQ(geometry.GetZ(4), 5.0);
    EXPECT_EQ(geometry.GetZ(5), 6.0);
}

TEST(SpecialBlocks, DataSettingsAndMacroCallsMoveNothing) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X10.Y4.Z2.", "G10L2P1X100.Y50.Z-300.", "G65P9000X1.Y2.", "G52X5.",
                         "G68X0.Y0.R30.", "G51X0.Y0.P2.", "G51.1X1.", "G50.1X0.", "G21G91G01X1."});
    for (int row = 2; row <= 8; ++row) {
        EXPECT_EQ(PositionOfRow(geometry, row), PositionOfRow(geometry, 1)) << row;
        EXPECT_FALSE(geometry.IsMove(row)) << row;
        EXPECT_TRUE(geometry.IsMotionless(row)) << row;
    }
    EXPECT_EQ(geometry.GetX(9), 11.0);
}

TEST(SpecialBlocks, ReturnToAbsoluteModeMovesToTheProgrammedPosition) {
    kNcGeometry geometry;
    AddBlocks(geometry, {
                            "G90G01X10.Y1.Z-1.",
                            "G91X5.Y2.",  // 15, 3
                            "X1.",        // 16, 3
                            "G90Y10.",    // 16, 10: X and Z keep what was reached
                            "X3.",        // 3, 10
                            "G91Z-2.",    // 3, 10, -3
                            "G90X4.Y5.Z6.",
                        });
    const double expected[][3] = {{10, 1, -1}, {15, 3, -1}, {16, 3, -1}, {16, 10, -1},
                                  {3, 10, -1}, {3, 10, -3}, {4, 5, 6}};
    for (int row = 1; row <= 7; ++row) {
        EXPECT_DOUBLE_EQ(geometry.GetX(row), expected[row - 1][0]) << row;
        EXPECT_DOUBLE_EQ(geometry.GetY(row), expected[row - 1][1]) << row;
        EXPECT_DOUBLE_EQ(geometry.GetZ(row), expected[row - 1][2]) << row;
    }
}

TEST(SpecialBlocks, IncrementalMovesAddOnlyTheAxesTheBlockNames) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90X10.", "G91G01X5.", "X5.", "Y1.", "Z-0.5"});
    EXPECT_EQ(geometry.GetX(2), 15.0);
    EXPECT_EQ(geometry.GetX(3), 20.0);
    EXPECT_EQ(geometry.GetX(4), 20.0);
    EXPECT_EQ(geometry.GetY(4), 1.0);
    EXPECT_EQ(geometry.GetZ(5), 499.5);
    EXPECT_EQ(geometry.GetMaxX(), 20.0);
    EXPECT_EQ(geometry.GetMinX(), 10.0);
}

struct ToolDataCase {
    const char* line;
    double diameter;
};

// Each line after a block that set the diameter to 3.
const ToolDataCase kToolData[] = {
    {"(T1 D=10.)", 10.0},
    {"(D=6. R=0.5)", 6.0},
    {"(DIA=12.)", 12.0},
    {"(TOOLDIAMETER = 8)", 8.0},
    {"(t1 d=4.5)", 4.5},
    {"G01X1.(D = 6 .)", 6.0},
    {"(DIA=7.)(D=5.)", 7.0},  // the later key in key order wins, wherever it stands
    {"(TOOLDIAMETER=8)(D=2)", 8.0},
    {"(R=1.)", -999.0},
    {"(CR=1.)", -999.0},
    {"(ROUGH)", 3.0},
    {"G01X1.", 3.0},
    {"G01X1.(", 3.0},
    {"D=9.", 3.0},  // only comments carry tool data
};

TEST(SpecialBlocks, ToolDiameterComesFromComments) {
    for (const ToolDataCase& c : kToolData) {
        kNcGeometry geometry;
        AddBlocks(geometry, {"(D=3.)", c.line, "G01Y1."});
        EXPECT_EQ(geometry.GetToolDiameter(1), 3.0);
        EXPECT_EQ(geometry.GetToolDiameter(2), c.diameter) << c.line;
        EXPECT_EQ(geometry.GetToolDiameter(3), c.diameter) << c.line;
    }
}

TEST(SpecialBlocks, ToolDiameterIsNoneUntilAComment) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X1.", "(ROUGH)"});
    EXPECT_EQ(geometry.GetToolDiameter(1), -999.0);
    EXPECT_EQ(geometry.GetToolDiameter(2), -999.0);
}

TEST(SpecialBlocks, AxisFlagsNeedADigitAfterTheLetter) {
    struct FlagCase {
        const char* line;
        bool x;
        bool y;
    };
    const FlagCase cases[] = {
        {"G01X-12.5Y3.", true, true}, {"G01X.5Y-.5", false, false}, {"G01X$1Y2.", false, true},
        {"G01X1.$Y", true, false},    {"G01 X 1.", false, false},   {"G28X1.Y1.", false, false},
        {"X+1.", false, false},       {"X1.(Y2.)", true, false},
    };
    for (const FlagCase& c : cases) {
        kNcGeometry geometry;
        AddBlocks(geometry, {c.line});
        EXPECT_EQ(geometry.GetMaxX() != -9999.0, c.x) << c.line;
        EXPECT_EQ(geometry.GetMaxY() != -9999.0, c.y) << c.line;
    }
}

}  // namespace

// What the reader notes of each block's codes, which the converter reads instead of the text.
TEST(SpecialBlocks, TheReaderNotesWhatTheCodesDoToACopy) {
    const struct {
        const char* line;
        bool setsArc, setsMotion, special, cycle, callsOrEnds, callsProgram;
    } cases[] = {
        {"G02X1.Y1.R1.", true, true, false, false, false, false},
        {"G02G01X1.", false, true, false, false, false, false},  // the last motion code counts
        {"G01G03X1.Y0R1.", true, true, false, false, false, false},
        {"G04X1.", false, false, true, false, false, false},
        {"G91G28Z0.", false, false, true, false, false, false},
        {"G81X1.Y1.Z-1.R1.", false, false, false, true, false, false},
        {"G40X2.", false, false, false, false, false, false},
        {"M98P100", false, false, false, false, true, true},
        {"M198P100", false, false, false, false, false, true},
        {"M99", false, false, false, false, true, false},
        {"G65P9010A1.", false, false, true, false, false, true},
        {"G66P9010", false, false, false, false, false, true},
        {"G03X5.Y5.I1.(M98 G65)", true, true, false, false, false, false},
        {"g02x1.y1.r1.m98p5", true, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        kNcGeometry geometry;
        const int row = AddBlocks(geometry, {"G90G00X0Y0", c.line});
        const MotionCodes codes = geometry.MotionCodesOf(row);
        EXPECT_EQ(codes.setsArc, c.setsArc) << c.line;
        EXPECT_EQ(codes.setsMotion, c.setsMotion) << c.line;
        EXPECT_EQ(codes.special, c.special) << c.line;
        EXPECT_EQ(codes.cycle, c.cycle) << c.line;
        EXPECT_EQ(codes.callsOrEndsSubprogram, c.callsOrEnds) << c.line;
        EXPECT_EQ(codes.callsProgram, c.callsProgram) << c.line;
    }
}

// The letters of a row are those of its code text, read the short way or the whole way.
TEST(SpecialBlocks, TheReaderNotesTheLettersOfTheCodeText) {
    const struct {
        const char* line;
        const char* held;
        const char* repeated;
    } cases[] = {
        {"G01X1.Y2.", "GXY", ""},   // a straight feed
        {"N20X3.Z-1.", "NXZ", ""},  // another, in G01 mode
        {"G02X60.X61.Y1.R5.", "GXYR", "X"},
        {"G03X1.Y1.I1.(ABC)", "GXYI", ""},  // comments hold no words
        {"g03x1.y1.j1.;A2.", "GXYJ", ""},   // nor does what follows ";"
        {"G91G28Z0.", "GZ", "G"},           // as written, before it is rewritten
    };
    kNcGeometry geometry;
    AddBlocks(geometry, {"G90G01X0Y0F100."});
    for (const auto& c : cases) {
        const int row = AddBlocks(geometry, {c.line});
        const BlockLetters letters = geometry.LettersOf(row);
        EXPECT_EQ(letters.held, BlockLetters::Of(c.held)) << c.line;
        EXPECT_EQ(letters.repeated, BlockLetters::Of(c.repeated)) << c.line;
    }
    EXPECT_TRUE(geometry.IsStraightFeed(2));
    EXPECT_TRUE(geometry.IsStraightFeed(3));
}
