/*
 * Converts each program at three tolerances and lets CheckConvertedMotion compare the motion of
 * the result with that of the source, where an empty answer means agreement. The programs come
 * from the examples folder and from a list written here. The rows' first converted lines go along,
 * so that the check can match each source row to its chords.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "support/MotionCheck.h"

using namespace chordmill;

// Whole programs converted and read back: the converted program moves the machine as the
// original does, arcs replaced by chords on them, and no block of it moves on an arc.

namespace {

struct Run {
    ConversionReport report;
    TStringList converted;
    std::vector<int> firstLines;  // of each row
};

Run ConvertLines(const TStringList& lines, double tolerance) {
    kNcGeometry geometry;
    geometry.ReadLines(lines);
    Run run;
    StringListSink sink(run.converted);
    ConvertBlocks(geometry, tolerance, {}, sink, run.report, {}, &run.firstLines);
    return run;
}

void ExpectSameMotion(const TStringList& lines, const std::string& name) {
    // From very fine to coarse, so that the same arcs are cut into many chords and into few.
    for (const double tolerance : {0.0001, 0.002, 0.1}) {
        const Run run = ConvertLines(lines, tolerance);
        // Asserted, since after a refused block the converted lines are not a whole program to
        // compare.
        ASSERT_EQ(run.report.errorCount, 0)
            << name << ": " << run.report.errors[0].line << " " << run.report.errors[0].reason;
        // A program without arcs would be copied and agree trivially.
        EXPECT_GT(run.report.chords.arcs, 0) << name;
        EXPECT_EQ(CheckConvertedMotion(lines, run.converted, run.firstLines), "")
            << name << " at " << tolerance;
    }
}

TEST(ConvertedProgram, EveryExampleMovesAsTheOriginal) {
    int examples = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CHORDMILL_SOURCE_DIR) + "/examples")) {
        TStringList lines;
        lines.LoadFromFile(entry.path());
        ExpectSameMotion(lines, entry.path().filename().string());
        // Counted because an empty folder would run no check at all and still pass.
        ++examples;
    }
    EXPECT_GE(examples, 5);
}

// Programs of our own that mix what controls do beyond plain moves.
TEST(ConvertedProgram, MixedModalProgramsMoveAsTheOriginal) {
    const std::vector<std::vector<std::string>> programs = {
        {"G90G54G00X10.Y0.Z5.", "G92X0Y0", "G01Z-1.F200.", "G02X-10.Y0.I-5.J0.", "G03X0.Y0.R5.",
         "G91G28Z0.", "G01Z-2.", "G03X10.Y10.I0.J10.", "G02X-10.Y-10.R10.", "G21G90G00X20.Y0.",
         "G61G03X0.Y20.I-20.J0.", "G64G02X20.Y0.R-20.", "/G02X20.Y0.I-20.", "G81X5.Y5.Z-3.R2.F100.",
         "X10.", "G00Z50.", "G03X-20.Y0.I-20.J0.", "M30"},
        {"G90G17G00X0.Y0.Z10.", "G01Z-1.234567F150.", "G91X10.", "G90G03X-10.Y0.I-10.J0.",
         "G18G03X-10.Z-11.234567I0.K-5.", "G19G91G02Y5.Z5.J2.5K2.5", "G17G90G02X10.Y5.R10.",
         "G91G01Z0.1", "Z0.2", "G90G02X-10.Y5.Z-5.934567R10."},
        {"G90G00X10.Y0.", "G03X0.Y10.I-10.J0.", "T2M06", "G91G03X-10.Y-10.I0.J-10.F300.",
         "G90G00X5.Y5.Z0.", "G02I-5.", "G03Z-4.I-5."},
    };
    for (std::size_t n = 0; n < programs.size(); ++n) {
        // Numbered from 1 in failure messages.
        ExpectSameMotion(ToLines(programs[n]), "program " + std::to_string(n + 1));
    }
}

}  // namespace
