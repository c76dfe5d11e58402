/*
 * Runs short programs through Convert at a tolerance of 0.002 and compares the lines that come
 * back as exact strings. One test pins every point of a quarter circle; the others check that
 * blocks following an arc that is still modal come out unchanged. Counts, errors and the largest
 * deviation are read from the ConversionReport filled by the same call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ConvertTestSupport.h"
#include "plane/PlaneMath.h"
#include "util/NumberText.h"

using namespace chordmill;

namespace {

TEST(ArcToChords, WorkedExampleComesOutByteForByte) {
    ConversionReport report;
    const auto out = Convert({"G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0."}, 0.002, &report);
    // Half a step is acos(1 - 0.002 / 10), about 1.146 degrees, so a step is 2.292 degrees. 90 /
    // 2.292 = 39.3 gives 39 full steps and a shorter last chord: 40 chord lines after the
    // untouched G01 line.
    ASSERT_EQ(out.size(), 41u);
    EXPECT_EQ(out[0], "G01 X10. Y0. F500.");
    // The arc block has no F word of its own, yet its first chord carries the F500. in force; the
    // chords between it and the last end in a space instead, which is part of the expected text.
    EXPECT_EQ(out[1], "G01X9.9920 Y0.3999 F500.");
    EXPECT_EQ(out[2], "G01X9.9680 Y0.7992 ");
    EXPECT_EQ(out[3], "G01X9.9281 Y1.1971 ");
    EXPECT_EQ(out[4], "G01X9.8723 Y1.5932 ");
    EXPECT_EQ(out[38], "G01X0.5075 Y9.9871 ");
    EXPECT_EQ(out[39], "G01X0.1077 Y9.9994 ");
    EXPECT_EQ(out[40], "G01X0.0000 Y10.0000");
    // Every intermediate point is the circle point at k steps, printed with four decimals.
    const double step = 2 * ToDegree(std::acos(0.9998));
    // Stops at 39 because the last chord ends on the programmed end point, which is not a multiple
    // of the step.
    for (int k = 1; k <= 39; ++k) {
        const double angle = ToRadian(k * step);
        EXPECT_EQ(out[k], "G01X" + FormatReal(10 * std::cos(angle), 4) + " Y" +
                              FormatReal(10 * std::sin(angle), 4) + (k == 1 ? " F500." : " "));
    }
    EXPECT_EQ(report.chords.arcs, 1);
    EXPECT_EQ(report.chords.chordLines, 40);
    // Rounding the points to four decimals can push a chord slightly past the tolerance, hence the
    // extra 0.0001. The lower limit below fails if the steps become needlessly fine.
    EXPECT_LE(report.chords.maxDeviation, 0.002 + 0.0001);
    EXPECT_GT(report.chords.maxDeviation, 0.0015);
}

}  // namespace

namespace {

// X-1.Y27. has no G word, so it would pass for another G02 move if the cycle started by G81 did
// not take precedence over the modal arc.
TEST(ConvertBlocks, CannedCycleBlocksStayHolePositionsWhileAnArcIsModal) {
    ConversionReport report;
    const std::vector<std::string> program = {
        "G90G00X0Y0Z5.", "G02X10.Y0.I5.J0.F300", "G99G81X-3.Y24.Z-5.R2.F300", "X-1.Y27.", "G80",
        "G00Z50."};
    const auto out = Convert(program, 0.002, &report);
    EXPECT_FALSE(report.HasErrors());
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(out.end() - 4, out.end()),
              std::vector<std::string>(program.end() - 4, program.end()));
}

TEST(ConvertBlocks, AToolChangeWhileAnArcIsModalIsKept) {
    ConversionReport report;
    const std::vector<std::string> program = {"G90G00X0Y0Z5.", "G02X10.Y0.I5.J0.F300", "T4M06",
                                              "M03S1000"};
    const auto out = Convert(program, 0.002, &report);
    EXPECT_FALSE(report.HasErrors());
    EXPECT_EQ(std::vector<std::string>(out.end() - 2, out.end()),
              std::vector<std::string>(program.end() - 2, program.end()));
}

}  // namespace
