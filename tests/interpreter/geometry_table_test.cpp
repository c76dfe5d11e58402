/*
 * Checks the row table that a kNcGeometry builds from NC blocks: what a fresh or reset table
 * holds, how a row argument is resolved, and what the mode, move and text queries answer. A table
 * starts with a built-in row 0, so the first block added becomes row 1. AddBlock answers the row
 * count, while the helper AddBlocks answers the index of the last row. Modes and positions carry
 * over from row to row, so the expected values in a test depend on the blocks added before them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "InterpreterTestSupport.h"
#include "interpreter/Ncgeometry.h"

using namespace chordmill;

namespace {

// Shared by the construction and the reset tests, so both must reach the same state. While the
// table has a single row, row 0 is also the last row, and the accessors that take 0 as "last row"
// can be asked with 0 here.
void ExpectInitialState(const kNcGeometry& geometry) {
    EXPECT_EQ(geometry.GetCount(), 1);
    EXPECT_EQ(geometry.GetText(0), "G90G00G17");
    EXPECT_EQ(geometry.GetTexts()->Count(), 1);
    EXPECT_EQ(geometry.GetX(0), 0.0);
    EXPECT_EQ(geometry.GetY(0), 0.0);
    EXPECT_EQ(geometry.GetZ(0), 500.0);
    EXPECT_EQ(geometry.GetCenterX(0), 0.0);
    EXPECT_EQ(geometry.GetCenterY(0), 0.0);
    EXPECT_EQ(geometry.GetCenterZ(0), 0.0);
    EXPECT_EQ(geometry.GetRadius(0), 0.0);
    // -999 is the answer as long as no block has given a diameter, as a comment like (D=4.) does.
    EXPECT_EQ(geometry.GetToolDiameter(0), -999.0);
    EXPECT_TRUE(geometry.IsG00(0));
    EXPECT_FALSE(geometry.IsG01(0));
    EXPECT_EQ(geometry.GetPlane(0), 17);
    EXPECT_EQ(geometry.GetDistanceMode(0), 90);
    EXPECT_EQ(geometry.GetCompensation(0), 0);
    EXPECT_FALSE(geometry.IsCycle(0));
    EXPECT_FALSE(geometry.IsMove(0));
    EXPECT_EQ(geometry.GetCommentStateOf(0), CommentState::None);
    // The extents start inverted, minimum above maximum, so the first programmed coordinate
    // becomes both: after X10. alone they read 10 and 10.
    EXPECT_EQ(geometry.GetMinX(), 9999.0);
    EXPECT_EQ(geometry.GetMaxX(), -9999.0);
    EXPECT_EQ(geometry.GetMinY(), 9999.0);
    EXPECT_EQ(geometry.GetMaxY(), -9999.0);
    EXPECT_TRUE(geometry.GetUnformableArcRows().empty());
    // The word groups hold row 0 as well.
    EXPECT_EQ(geometry.x.GetText(0), "X0.000");
    EXPECT_EQ(geometry.z.GetText(0), "Z500.000");
    EXPECT_EQ(geometry.t.GetText(0), "T00");
    EXPECT_EQ(geometry.n.GetText(0), "N0000");
    EXPECT_EQ(geometry.motion.GetText(0), "G00");
}

TEST(kNcGeometryTable, StartsWithRowZero) {
    const kNcGeometry geometry;
    ExpectInitialState(geometry);
}

TEST(kNcGeometryTable, ResetAfterAThousandRowsStartsAgainAtRowOne) {
    kNcGeometry geometry;
    // The two alternating blocks move the modes away from their defaults (G91, G02, G18, G41, G81,
    // a tool number, a diameter), so anything Reset left behind would show up in
    // ExpectInitialState. With row 0 the 1000 blocks make 1001 rows.
    for (int n = 0; n < 1000; ++n) {
        geometry.AddBlock(n % 2 == 0 ? "G91G02X1.Y1.I1.(D=4.)" : "T2M06G18G41G81");
    }
    ASSERT_EQ(geometry.GetCount(), 1001);
    geometry.Reset();
    ExpectInitialState(geometry);
    EXPECT_EQ(geometry.AddBlock("G01X2."), 2);
    EXPECT_EQ(geometry.GetText(1), "G01X2.");
    EXPECT_EQ(geometry.GetX(1), 2.0);
    EXPECT_EQ(geometry.GetTexts()->Count(), 2);
}

TEST(kNcGeometryTable, ResetForgetsTheConstructionArguments) {
    // Here 7 makes M07 the tool change, which puts Z back to 500, and ";" opens a comment, so X9.
    // behind it is not read and row 1 keeps X at 1.0.
    kNcGeometry geometry(7, ";", "");
    AddBlocks(geometry, {"G01X1.;X9.", "G01Z-2.", "M07"});
    EXPECT_EQ(geometry.GetX(1), 1.0);
    EXPECT_EQ(geometry.GetZ(3), 500.0);  // M07 was this geometry's tool change
    geometry.Reset();
    AddBlocks(geometry, {"G01X1.;X9.", "G01Z-2.", "M07", "(X5.)"});
    EXPECT_EQ(geometry.GetCommentStateOf(1), CommentState::None);
    EXPECT_EQ(geometry.GetZ(3), -2.0);  // M06 is the tool change again, M07 is not
    EXPECT_EQ(geometry.GetCommentStateOf(4), CommentState::Closed);
    // X is still the 1.0 from row 1, because X5. stands inside parentheses, which count as a
    // comment again.
    EXPECT_EQ(geometry.GetX(4), 1.0);
}

TEST(kNcGeometryTable, RowZeroMeansTheLastRowAndOtherRowsClamp) {
    kNcGeometry geometry;
    const int last = AddBlocks(geometry, {"G01X1.Y2.Z3.", "G18G02X5.Z3.I2.K0.F100", "G41X7."});
    ASSERT_EQ(last, 3);
    EXPECT_EQ(geometry.GetX(0), 7.0);
    EXPECT_EQ(geometry.GetCompensation(0), 41);
    // G41X7. names no motion, so the G02 of row 2 is still in force in row 3.
    EXPECT_TRUE(geometry.IsG02(0));
    EXPECT_EQ(geometry.GetRadius(0), geometry.GetRadius(3));
    // Row 0 itself is reached with a negative row; beyond the end reads the last row.
    EXPECT_EQ(geometry.GetX(-1), 0.0);
    EXPECT_EQ(geometry.GetZ(-7), 500.0);
    EXPECT_TRUE(geometry.IsG00(-1));
    EXPECT_EQ(geometry.GetX(last + 5), 7.0);
    EXPECT_EQ(geometry.GetCenterX(last + 5), geometry.GetCenterX(last));
    EXPECT_EQ(geometry.GetToolDiameter(last + 5), -999.0);
    // GetPlane and GetText take row 0 as row 0.
    EXPECT_EQ(geometry.GetPlane(0), 17);
    EXPECT_EQ(geometry.GetPlane(2), 18);
    EXPECT_EQ(geometry.GetPlane(last + 5), 18);
    EXPECT_EQ(geometry.GetText(0), "G90G00G17");
    EXPECT_EQ(geometry.GetText(3), "G41X7.");
}

TEST(kNcGeometryTable, GetTextOutsideTheTableThrows) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X1."});
    // The table holds rows 0 and 1, so -1 and 2 are the nearest indices outside it. Unlike the
    // coordinate accessors, GetText does not clamp.
    EXPECT_THROW(geometry.GetText(-1), std::out_of_range);
    EXPECT_THROW(geometry.GetText(2), std::out_of_range);
    EXPECT_NO_THROW(geometry.GetText(1));
}

// One block and the modes expected in its row. The values include what earlier blocks left in
// force, not just what the line itself names.
struct ModeCase {
    const char* line;
    int motion;
    int plane;
    int compensation;
    bool cycle;
    int distanceMode;
};

TEST(kNcGeometryTable, ModeAccessorsReadTheRowsGroups) {
    // The order matters, since all lines go into one table. G33Z-1. expects plane 19 from the line
    // before it, and G81Z-2.R1. still expects 42 and 91 from G42G91, until G40G80G90 ends
    // compensation, cycle and incremental mode together. G1.5 counts as motion 1.
    const ModeCase cases[] = {
        {"G01X1.", 1, 17, 0, false, 90},       {"G02X2.I1.", 2, 17, 0, false, 90},
        {"G03G19Y1.J1.", 3, 19, 0, false, 90}, {"G33Z-1.", 33, 19, 0, false, 90},
        {"G41G17G00", 0, 17, 41, false, 90},   {"G42G91", 0, 17, 42, false, 91},
        {"G81Z-2.R1.", 0, 17, 42, true, 91},   {"G40G80G90", 0, 17, 0, false, 90},
        {"G1.5X1.", 1, 17, 0, false, 90},      {"X2.", 1, 17, 0, false, 90},
    };
    kNcGeometry geometry;
    for (const ModeCase& c : cases) {
        const int row = AddBlocks(geometry, {c.line});
        EXPECT_EQ(geometry.GetMotion(row), c.motion) << c.line;
        EXPECT_EQ(geometry.IsG00(row), c.motion == 0) << c.line;
        EXPECT_EQ(geometry.IsG01(row), c.motion == 1) << c.line;
        EXPECT_EQ(geometry.IsG02(row), c.motion == 2) << c.line;
        EXPECT_EQ(geometry.IsG03(row), c.motion == 3) << c.line;
        EXPECT_EQ(geometry.GetPlane(row), c.plane) << c.line;
        EXPECT_EQ(geometry.GetCompensation(row), c.compensation) << c.line;
        EXPECT_EQ(geometry.IsCycle(row), c.cycle) << c.line;
        EXPECT_EQ(geometry.GetDistanceMode(row), c.distanceMode) << c.line;
    }
}

TEST(kNcGeometryTable, IsMoveComparesTheEndWithThePreviousRow) {
    kNcGeometry geometry;
    // The tolerance lies between the steps of rows 5 and 6. Row 7 ends where row 6 did, so even a
    // full circle is no move by this test of end points.
    AddBlocks(geometry, {
                            "G01X5.",                  // 1: moved, but row 1 never counts
                            "X5.",                     // 2: same position
                            "Z499.",                   // 3: moved along Z only
                            "X0",                      // 4
                            "X0.00000000000001",       // 5: 1e-14 is not a move
                            "X0.0000000000001",        // 6: 1e-13 is
                            "G02X0.0000000000001I1.",  // 7: an arc back to its start
                        });
    EXPECT_FALSE(geometry.IsMove(1));
    EXPECT_FALSE(geometry.IsMove(2));
    EXPECT_TRUE(geometry.IsMove(3));
    EXPECT_TRUE(geometry.IsMove(4));
    EXPECT_FALSE(geometry.IsMove(5));
    EXPECT_TRUE(geometry.IsMove(6));
    EXPECT_FALSE(geometry.IsMove(7));
    EXPECT_FALSE(geometry.IsMove(0));  // the last row, 7
    // A negative row and one past the end answer false instead of throwing.
    EXPECT_FALSE(geometry.IsMove(-3));
    EXPECT_FALSE(geometry.IsMove(99));
}

TEST(kNcGeometryTable, AddBlockAnswersTheRowCountAndKeepsTheLineAsRead) {
    kNcGeometry geometry;
    EXPECT_EQ(geometry.AddBlock("n10 g01 x1.(lower case stays)"), 2);
    // An empty line still takes a row of its own, which keeps row numbers in step with the lines
    // read.
    EXPECT_EQ(geometry.AddBlock(""), 3);
    EXPECT_EQ(geometry.GetText(1), "n10 g01 x1.(lower case stays)");
    EXPECT_EQ(geometry.GetText(2), "");
    EXPECT_EQ(geometry.GetTextView(1), "n10 g01 x1.(lower case stays)");
    // The text list also holds the text of row 0, so its index is the row number.
    EXPECT_EQ((*geometry.GetTexts())[2], "");
}

}  // namespace
