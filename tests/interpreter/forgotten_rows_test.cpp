#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "InterpreterTestSupport.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/OurPrograms.h"

using namespace chordmill;

namespace {

// Compared by their bits, so that two NaNs from the same huge numbers count as equal.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// What the conversion and the drawings read of a row and of the row before it.
void ExpectSameRow(const kNcGeometry& whole, const kNcGeometry& streamed, int row,
                   const std::string& where) {
    SCOPED_TRACE(where + " row " + std::to_string(row));
    for (const int at : {row - 1, row}) {
        EXPECT_EQ(whole.GetText(at), streamed.GetText(at));
        EXPECT_EQ(whole.GetCodeText(at), streamed.GetCodeText(at));
        EXPECT_EQ(whole.GetCommentText(at), streamed.GetCommentText(at));
        EXPECT_EQ(whole.GetCommentStateOf(at), streamed.GetCommentStateOf(at));
        EXPECT_EQ(Bits(whole.GetX(at)), Bits(streamed.GetX(at)));
        EXPECT_EQ(Bits(whole.GetY(at)), Bits(streamed.GetY(at)));
        EXPECT_EQ(Bits(whole.GetZ(at)), Bits(streamed.GetZ(at)));
        EXPECT_EQ(whole.GetFeedText(at), streamed.GetFeedText(at));
        EXPECT_EQ(whole.givenFlags.Get(at), streamed.givenFlags.Get(at));
    }
    EXPECT_EQ(Bits(whole.GetCenterX(row)), Bits(streamed.GetCenterX(row)));
    EXPECT_EQ(Bits(whole.GetCenterY(row)), Bits(streamed.GetCenterY(row)));
    EXPECT_EQ(Bits(whole.GetCenterZ(row)), Bits(streamed.GetCenterZ(row)));
    EXPECT_EQ(Bits(whole.GetRadius(row)), Bits(streamed.GetRadius(row)));
    EXPECT_EQ(Bits(whole.GetToolDiameter(row)), Bits(streamed.GetToolDiameter(row)));
    EXPECT_EQ(whole.GetMotion(row), streamed.GetMotion(row));
    EXPECT_EQ(whole.IsCycle(row), streamed.IsCycle(row));
    EXPECT_EQ(whole.GetCompensation(row), streamed.GetCompensation(row));
    EXPECT_EQ(whole.GetPlane(row), streamed.GetPlane(row));
    EXPECT_EQ(whole.GetDistanceMode(row), streamed.GetDistanceMode(row));
    EXPECT_EQ(whole.IsMove(row), streamed.IsMove(row));
    EXPECT_EQ(whole.IsMotionless(row), streamed.IsMotionless(row));
    EXPECT_EQ(whole.IsArcUnformable(row), streamed.IsArcUnformable(row));
    const auto wholeArc = whole.GetArc(row);
    const auto streamedArc = streamed.GetArc(row);
    ASSERT_EQ(wholeArc.has_value(), streamedArc.has_value());
    if (wholeArc) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(Bits(wholeArc->start[axis]), Bits(streamedArc->start[axis]));
            EXPECT_EQ(Bits(wholeArc->end[axis]), Bits(streamedArc->end[axis]));
            EXPECT_EQ(Bits(wholeArc->centre[axis]), Bits(streamedArc->centre[axis]));
        }
        EXPECT_EQ(Bits(wholeArc->radius), Bits(streamedArc->radius));
        EXPECT_EQ(wholeArc->clockwise, streamedArc->clockwise);
        EXPECT_EQ(wholeArc->helix, streamedArc->helix);
        EXPECT_EQ(wholeArc->startUnknownRow, streamedArc->startUnknownRow);
    }
}

// Forgetting after every row is the hardest case: nothing before the row just read is left.
TEST(ForgottenRows, EveryProgramReadsAsInTheWholeTable) {
    const MessageRecorder quiet;
    for (const auto& path : OurPrograms()) {
        TStringList lines;
        lines.LoadFromFile(path);
        kNcGeometry whole;
        kNcGeometry streamed;
        for (int i = 0; i < lines.Count(); ++i) {
            try {
                whole.AddBlock(lines[i]);
            } catch (const RunError&) {
                EXPECT_THROW(streamed.AddBlock(lines[i]), RunError) << path;
                break;
            }
            const int row = streamed.AddBlock(lines[i]) - 1;
            ExpectSameRow(whole, streamed, row, path.filename().string());
            streamed.ForgetRowsBefore(row - 1);
        }
        EXPECT_EQ(whole.GetCount(), streamed.GetCount()) << path;
        EXPECT_EQ(whole.GetMinX(), streamed.GetMinX()) << path;
        EXPECT_EQ(whole.GetMaxX(), streamed.GetMaxX()) << path;
        EXPECT_EQ(whole.GetMinY(), streamed.GetMinY()) << path;
        EXPECT_EQ(whole.GetMaxY(), streamed.GetMaxY()) << path;
    }
}

TEST(ForgottenRows, AreGoneAndTheOthersKeepTheirNumbers) {
    kNcGeometry geometry;
    const int last = AddBlocks(geometry, {"G01X1.F100.", "X2.", "X3.", "X4."});
    geometry.ForgetRowsBefore(3);
    EXPECT_THROW(geometry.GetText(2), std::out_of_range);
    EXPECT_EQ(geometry.GetText(3), "X3.");
    EXPECT_EQ(geometry.GetCount(), last + 1);
    EXPECT_EQ(geometry.GetX(0), 4.0);  // row 0 still reads the last row
    geometry.AddBlock("G91X1.");
    EXPECT_EQ(geometry.GetX(last + 1), 5.0);
    EXPECT_EQ(geometry.GetFeedText(last + 1), "100.");
}

}  // namespace
