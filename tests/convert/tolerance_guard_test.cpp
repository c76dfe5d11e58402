#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "convert/RunSummary.h"
#include "convert/ToleranceGuard.h"

using namespace chordmill;

namespace {

// A pocket corner of radius 1 and a full bore of radius 10.
const std::vector<std::string> kPocket = {
    "G90G17G01X10.Y0.F500.", "G03X0.Y10.I-10.J0.", "G01X-5.", "G03X-6.Y11.R1.", "G01Y20.",
};

struct GuardCase {
    const char* name;
    double tolerance;
    bool inch;
    bool warns;
    long long coarse;
    std::vector<const char*> parts;  // texts the warning holds
};

TEST(ToleranceGuard, WarnsWhenArcsLoseTheirShapeOrTheToleranceIsCoarse) {
    const GuardCase cases[] = {
        {"fine", 0.002, false, false, 0, {}},
        {"the default in an inch program is 25 times as coarse",
         0.002,
         true,
         true,
         0,
         {"The tolerance 0.002 in is coarse", "0.002 in is 0.0508 mm",
          "finishing in inch takes 0.0005 in or less", "0 arcs become fewer than 4 chords."}},
        {"fine in inch", 0.0005, true, false, 0, {}},
        {"fine in mm", 0.01, false, false, 0, {}},
        {"above the metric limit",
         0.06,
         false,
         true,
         1,
         {"The tolerance 0.06 mm is coarse", "above 0.05 mm", "a metric program",
          "1 arc becomes fewer than 4 chords, so its shape is lost",
          "prog.nc:4: becomes 3 chord lines: G03X-6.Y11.R1."}},
        {"meant 0.002, typed 2",
         2,
         false,
         true,
         2,
         {"at least the radius of some arcs (the smallest is 1 mm); it is above 0.05 mm",
          "2 arcs become fewer than 4 chords, so their shape", "prog.nc:2: becomes 2 chord lines",
          "prog.nc:4: becomes 1 chord line: "}},
        {"1e9 flattens everything",
         1e9,
         false,
         true,
         2,
         {"2 arcs become fewer than 4 chords",
          "prog.nc:2: becomes 1 chord line: ", "prog.nc:4: becomes 1 chord line: "}},
    };
    for (const GuardCase& c : cases) {
        ConversionReport report;
        Convert(kPocket, c.tolerance, &report);
        ASSERT_EQ(report.errorCount, 0) << c.name;
        EXPECT_EQ(report.smallestRadius, 1.0) << c.name;
        EXPECT_EQ(report.coarseArcCount, c.coarse) << c.name;
        const String warning = ToleranceWarning(report, c.tolerance, c.inch, "prog.nc");
        EXPECT_EQ(!warning.empty(), c.warns) << c.name << ": " << warning;
        for (const char* part : c.parts) {
            EXPECT_NE(warning.find(part), String::npos) << c.name << " lacks " << part << ":\n"
                                                        << warning;
        }
    }
}

TEST(ToleranceGuard, TheFirstUnitWordTellsAnInchProgram) {
    const struct {
        std::vector<std::string> program;
        bool inch;
    } cases[] = {
        {{"G90G01X1.", "M30"}, false},
        {{"(G20 in a comment)", "G21G90", "G20"}, false},
        {{"%", "N10 G90 G20 G17", "G01X1."}, true},
        {{"G200X1.", "G20.5"}, false},
        {{"g20 g90", "X1."}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Interpret(c.program)->IsInchProgram(), c.inch)
            << ::testing::PrintToString(c.program);
    }
}

TEST(RunSummary, NamesWhatTheRunDidAgainstTheToleranceInTheProgramsUnit) {
    ConversionReport report;
    Convert(kPocket, 0.002, &report);
    for (const bool inch : {false, true}) {
        const std::string unit = inch ? " in" : " mm";
        const String summary = RunSummary(report, "0.002", inch, 1.234);
        EXPECT_EQ(summary.rfind("5 lines read, 2 arcs converted, " +
                                    std::to_string(report.chords.chordLines) +
                                    " chord lines written, largest chord deviation 0.00",
                                0),
                  0u)
            << summary;
        EXPECT_NE(summary.find(unit + " (tolerance 0.002" + unit +
                               "; chord points are rounded to 4 decimals), 1.23 s"),
                  String::npos)
            << summary;
    }
}

TEST(RunSummary, CountsOneOfAKindInTheSingular) {
    ConversionReport report;
    Convert({"G90G17G01X10.Y0.F500."}, 0.002, &report);
    EXPECT_EQ(RunSummary(report, "0.002", false, 0).rfind("1 line read, 0 arcs converted, ", 0),
              0u);
}

}  // namespace
