#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "plane/PlaneMath.h"
#include "util/NumberText.h"
#include "util/Text.h"

using namespace chordmill;

// How arcs become chords where the plain XY rules would lose the path: whole turns, helices,
// the ZX and YZ planes, increments, arcs that cannot be formed, the words of the arc block,
// the end point's precision, and the edge cases of the rules themselves.

namespace {

constexpr double kTolerance = 0.002;

double StepDegrees(double radius, double tolerance) {
    return 2 * ToDegree(std::acos((radius - tolerance) / radius));
}

// The arc's path as the converted program moves: the start (the end of the line before the
// arc) and every line written for it. The arc is the program's last line.
std::vector<std::array<double, 3>> ArcPath(const std::vector<std::string>& converted,
                                           std::size_t linesBeforeArc) {
    const auto geometry = Interpret(converted);
    std::vector<std::array<double, 3>> path;
    for (int row = static_cast<int>(linesBeforeArc); row < geometry->GetCount(); ++row) {
        path.push_back(PositionOf(*geometry, row));
    }
    return path;
}

// The turn, in degrees, that a path of chords makes about a centre in the plane of the axes
// u and v (counter-clockwise positive); every chord must turn the same way.
double TurnAbout(const std::vector<std::array<double, 3>>& path, int u, int v, double cu,
                 double cv) {
    double turn = 0;
    int sign = 0;
    for (std::size_t k = 1; k < path.size(); ++k) {
        double delta = ToDegree(std::atan2(path[k][v] - cv, path[k][u] - cu) -
                                std::atan2(path[k - 1][v] - cv, path[k - 1][u] - cu));
        delta -= 360 * std::round(delta / 360);
        const int chordSign = delta > 0 ? 1 : -1;
        if (sign != 0) {
            EXPECT_EQ(chordSign, sign) << "chord " << k << " turns back";
        }
        sign = chordSign;
        turn += delta;
    }
    return turn;
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t from) {
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

// ---- Whole turns ----

struct WholeTurnCase {
    const char* block;
    double turn;
    double firstY;  // the first chord point leaves (10, 0) upwards or downwards
};

class WholeTurn : public ::testing::TestWithParam<WholeTurnCase> {};

TEST_P(WholeTurn, EndPointOnTheStartSweepsAWholeTurn) {
    const WholeTurnCase& c = GetParam();
    const std::vector<std::string> program = {"G90G01X10.Y0.Z0.F100.", c.block};
    // The block does not move, yet it is a whole circle.
    EXPECT_FALSE(Interpret(program)->IsMove(2));
    ConversionReport report;
    const auto out = Convert(program, kTolerance, &report);
    const int points = static_cast<int>(360 / StepDegrees(10, kTolerance));
    ASSERT_EQ(out.size(), 1u + points + 1);
    EXPECT_EQ(out.back(), "G01X10.0000 Y0.0000");
    const auto path = ArcPath(out, 1);
    EXPECT_NEAR(TurnAbout(path, 0, 1, 0, 0), c.turn, 1e-9);
    EXPECT_GT(path[1][1] * c.firstY, 0);
    EXPECT_EQ(report.chords.arcs, 1);
    EXPECT_LE(report.chords.maxDeviation, kTolerance + 0.0001);
}

INSTANTIATE_TEST_SUITE_P(ArcDecisions, WholeTurn,
                         ::testing::Values(WholeTurnCase{"G02I-10.", -360, -1},
                                           WholeTurnCase{"G03I-10.", 360, 1},
                                           WholeTurnCase{"G02X10.Y0.I-10.J0.", -360, -1},
                                           WholeTurnCase{"G03X10.Y0.I-10.J0.F250.", 360, 1}));

TEST(ArcDecisions, BlocksWithoutAxisWordsWhileAnArcIsModalAreCopied) {
    const std::vector<std::string> program = {"G90G01X10.Y0.F100.", "G03X0.Y10.I-10.J0.", "G02",
                                              "M08", "G03F500."};
    ConversionReport report;
    const auto out = Convert(program, kTolerance, &report);
    EXPECT_EQ(report.chords.arcs, 1);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(Tail(out, out.size() - 3), Tail(program, 2));
}

// Controls read these differently (no move, a whole turn, an alarm): nothing can copy them.
TEST(ArcDecisions, ArcBlocksThatEndWhereTheyStartWithoutACentreAreRefused) {
    const std::vector<std::vector<std::string>> programs = {
        {"G01X10.Y0.F100.", "G03X10.Y0."},
        {"G01X10.Y0.F100.", "G02X10.Y0.R5."},
        {"G90G01X0.Y10.F100.", "G02", "G02X0.Y10."}};
    for (const auto& program : programs) {
        ConversionReport report;
        Convert(program, kTolerance, &report);
        ASSERT_EQ(report.errorCount, 1) << program.back();
        EXPECT_EQ(report.errors[0].line, static_cast<int>(program.size()));
        EXPECT_NE(report.errors[0].reason.find("ends where it starts or has no centre"),
                  std::string::npos)
            << report.errors[0].reason;
    }
}

TEST(ArcDecisions, AWholeTurnWithADepthIsAHelixOfOneTurn) {
    const auto out = Convert({"G90G01X10.Y0.Z0.F100.", "G03Z-2.I-10."}, kTolerance);
    const double step = StepDegrees(10, kTolerance);
    const int points = static_cast<int>(360 / step);
    ASSERT_EQ(out.size(), 1u + points + 1);
    for (int k = 1; k <= points; ++k) {
        const double angle = ToRadian(k * step);
        EXPECT_EQ(out[k], "G01X" + FormatReal(10 * std::cos(angle), 4) + " Y" +
                              FormatReal(10 * std::sin(angle), 4) + " Z" +
                              FormatReal(-2 * k * step / 360, 4) + (k == 1 ? " F100." : " "));
    }
    EXPECT_EQ(out.back(), "G01X10.0000 Y0.0000 Z-2.0000");
}

// ---- Helices and planes ----

struct HelixCase {
    std::vector<std::string> program;
    const char* firstLine;
    const char* closingLine;
};

class Helix : public ::testing::TestWithParam<HelixCase> {};

TEST_P(Helix, TheNormalAxisFollowsTheAngleInEveryPlane) {
    const HelixCase& c = GetParam();
    const auto out = Convert(c.program, kTolerance);
    ASSERT_EQ(out.size(), 1u + 39 + 1);
    EXPECT_EQ(out[1], c.firstLine);
    EXPECT_EQ(out.back(), c.closingLine);
}

// A quarter of radius 10 that rises by 1 along the plane's normal axis; the first point lies
// one step (2.2918694 degrees) along, so the normal axis has risen by 1 * step / 90.
INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, Helix,
    ::testing::Values(HelixCase{{"G90G01X10.Y0.Z0.F100.", "G17G03X0.Y10.Z1.I-10.J0."},
                                "G17G01X9.9920 Y0.3999 Z0.0255 F100.",
                                "G01X0.0000 Y10.0000 Z1.0000"},
                      // G18 turns from Z towards X: a point on +Z goes to +X.
                      HelixCase{{"G90G01X0.Y0.Z10.F100.", "G18G03X10.Y1.Z0.I0.K-10."},
                                "G18G01X0.3999 Y0.0255 Z9.9920 F100.",
                                "G01X10.0000 Y1.0000 Z0.0000"},
                      HelixCase{{"G90G01X0.Y10.Z0.F100.", "G19G03X1.Y0.Z10.J-10.K0."},
                                "G19G01X0.0255 Y9.9920 Z0.3999 F100.",
                                "G01X1.0000 Y0.0000 Z10.0000"}));

struct OrientationCase {
    const char* startMove;
    const char* block;
    int u, v;          // the plane's axes, G03 turning from u towards v
    double turn;       // in the (u, v) frame
    double middle[3];  // where the path is halfway round
    const char* axes;  // the axis words of every chord line
};

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, G03TurnsCounterClockwiseSeenFromThePositiveNormalAxis) {
    const OrientationCase& c = GetParam();
    const auto out = Convert({c.startMove, c.block}, kTolerance);
    const auto path = ArcPath(out, 1);
    EXPECT_NEAR(TurnAbout(path, c.u, c.v, 0, 0), c.turn, 1e-9);
    const auto& middle = path[path.size() / 2];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(middle[axis], c.middle[axis], 0.3) << "axis " << axis;
    }
    for (std::size_t line = 1; line < out.size(); ++line) {
        std::string axes;
        for (const Word& word : ReadWords(out[line])) {
            if (word.letter >= 'X') {
                axes += word.letter;
            }
        }
        EXPECT_EQ(axes, c.axes) << out[line];
    }
}

constexpr double kDiagonal = 7.0710678;

// Seen from +Y, Z points right and X up, so G02 from +X to +Z is the short way round; seen
// from +X, Y points right and Z up, so G03 from +Y to +Z is.
INSTANTIATE_TEST_SUITE_P(ArcDecisions, Orientation,
                         ::testing::Values(OrientationCase{"G90G01X10.Y0.Z0.F100.",
                                                           "G17G03X0.Y10.I-10.J0.",
                                                           0,
                                                           1,
                                                           90,
                                                           {kDiagonal, kDiagonal, 0},
                                                           "XY"},
                                           OrientationCase{"G90G01X10.Y0.Z0.F100.",
                                                           "G17G02X0.Y10.I-10.J0.",
                                                           0,
                                                           1,
                                                           -270,
                                                           {-kDiagonal, -kDiagonal, 0},
                                                           "XY"},
                                           OrientationCase{"G90G01X10.Y0.Z0.F100.",
                                                           "G18G02X0.Z10.I-10.K0.",
                                                           2,
                                                           0,
                                                           -90,
                                                           {kDiagonal, 0, kDiagonal},
                                                           "XZ"},
                                           OrientationCase{"G90G01X10.Y0.Z0.F100.",
                                                           "G18G03X0.Z10.I-10.K0.",
                                                           2,
                                                           0,
                                                           270,
                                                           {-kDiagonal, 0, -kDiagonal},
                                                           "XZ"},
                                           OrientationCase{"G90G01X0.Y10.Z0.F100.",
                                                           "G19G03Y0.Z10.J-10.K0.",
                                                           1,
                                                           2,
                                                           90,
                                                           {0, kDiagonal, kDiagonal},
                                                           "YZ"},
                                           OrientationCase{"G90G01X0.Y10.Z0.F100.",
                                                           "G19G02Y0.Z10.J-10.K0.",
                                                           1,
                                                           2,
                                                           -270,
                                                           {0, -kDiagonal, -kDiagonal},
                                                           "YZ"}));

struct RadiusWordCase {
    int plane;
    bool clockwise;
    bool longWay;  // a negative R: more than half a turn
};

class RadiusWord : public ::testing::TestWithParam<RadiusWordCase> {};

TEST_P(RadiusWord, ArcsGivenByTheirRadiusTurnTheShortOrTheLongWay) {
    const RadiusWordCase& c = GetParam();
    // From 10 along u to 10 along v of the plane's frame (u, v): the centre is the origin or
    // (10, 10), whichever makes the turn the code and the sign ask for.
    const int u = c.plane == 17 ? 0 : c.plane == 18 ? 2 : 1;
    const int v = c.plane == 17 ? 1 : c.plane == 18 ? 0 : 2;
    const char letters[] = {'X', 'Y', 'Z'};
    double start[3] = {0, 0, 0};
    start[u] = 10;
    std::string startMove = "G90G01";
    for (int axis = 0; axis < 3; ++axis) {
        startMove += letters[axis];
        startMove += FormatReal(start[axis], 1);
    }
    startMove += "F100.";
    std::string block = c.plane == 17 ? "G17" : c.plane == 18 ? "G18" : "G19";
    block += c.clockwise ? "G02" : "G03";
    block += letters[u];
    block += "0.";
    block += letters[v];
    block += c.longWay ? "10.R-10." : "10.R10.";

    ConversionReport report;
    const auto out = Convert({startMove, block}, kTolerance, &report);
    EXPECT_EQ(report.errorCount, 0);
    const bool aboutOrigin = c.clockwise == c.longWay;
    const double centre = aboutOrigin ? 0 : 10;
    const double turn = (c.clockwise ? -1 : 1) * (c.longWay ? 270 : 90);
    const auto path = ArcPath(out, 1);
    EXPECT_NEAR(TurnAbout(path, u, v, centre, centre), turn, 1e-9) << block;
    for (const auto& point : path) {
        EXPECT_NEAR(std::hypot(point[u] - centre, point[v] - centre), 10, 0.0000708) << block;
    }
}

INSTANTIATE_TEST_SUITE_P(ArcDecisions, RadiusWord, ::testing::ValuesIn([] {
                             std::vector<RadiusWordCase> cases;
                             for (int plane : {17, 18, 19}) {
                                 for (bool clockwise : {false, true}) {
                                     for (bool longWay : {false, true}) {
                                         cases.push_back({plane, clockwise, longWay});
                                     }
                                 }
                             }
                             return cases;
                         }()));

// ---- Increments ----

TEST(ArcDecisions, IncrementalChordsAddUpExactlyToTheProgrammedIncrement) {
    const auto out = Convert({"G90G01X0.Y0.Z0.F100.", "G91G03X-10.Y10.I-10.J0."}, kTolerance);
    ASSERT_EQ(out.size(), 1u + 39 + 1);
    EXPECT_EQ(out[1], "G91G01X-0.0080 Y0.3999 F100.");
    EXPECT_EQ(out[2], "G01X-0.0240 Y0.3993 ");
    long long sum[2] = {0, 0};
    for (std::size_t line = 1; line < out.size(); ++line) {
        for (const Word& word : ReadWords(out[line])) {
            if (word.letter == 'X' || word.letter == 'Y') {
                sum[word.letter - 'X'] += Millionths(word.value);
            }
        }
    }
    EXPECT_EQ(sum[0], -10'000'000);
    EXPECT_EQ(sum[1], 10'000'000);
}

TEST(ArcDecisions, ARunOfIncrementalArcsEndsWhereTheOriginalEnds) {
    // Six-decimal increments, as CAM systems write them; rounding every chord end to four
    // decimals on its own would drift from arc to arc.
    const std::vector<std::string> program = {"G90G01X0.Y0.Z0.F100.",
                                              "G91",
                                              "G02X1.234568Y0.I0.617284J0.",
                                              "G03X0.765432Y0.765432I0.765432J0.",
                                              "G02Z-0.333333I-1.111111J0.",
                                              "G03X-2.468642Y-1.111111I-1.234321J-0.555556",
                                              "G01X0.000001"};
    ConversionReport report;
    const auto out = Convert(program, 0.0001, &report);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(report.chords.arcs, 4);
    const auto original = Interpret(program);
    const auto converted = Interpret(out);
    const auto expected = PositionOf(*original, original->GetCount() - 1);
    const auto reached = PositionOf(*converted, converted->GetCount() - 1);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(reached[axis], expected[axis], 1e-9) << "axis " << axis;
    }
    EXPECT_EQ(out.back(), "G01X0.000001");
}

// ---- Arcs that cannot be converted ----

struct BadArcCase {
    std::vector<std::string> program;
    double tolerance;
    const char* reasonPart;
};

class BadArc : public ::testing::TestWithParam<BadArcCase> {};

TEST_P(BadArc, IsListedWithItsLineAndTextAndWritesNothing) {
    const BadArcCase& c = GetParam();
    ConversionReport report;
    const auto out = Convert(c.program, c.tolerance, &report);
    EXPECT_TRUE(report.HasErrors());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].line, 2);
    EXPECT_EQ(report.errors[0].text, c.program[1]);
    EXPECT_NE(report.errors[0].reason.find(c.reasonPart), std::string::npos)
        << report.errors[0].reason;
    // Nothing for the arc; the rest as it was.
    EXPECT_EQ(out, std::vector<std::string>({c.program[0], c.program[2]}));
    EXPECT_EQ(report.chords.chordLines, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, BadArc,
    ::testing::Values(
        BadArcCase{{"G90G01X0.Y0.F100.", "G02X10.Y10.", "M30"}, kTolerance, "no centre"},
        // A radius word shorter than half the chord reaches no circle.
        // The message gives both figures, so the fault shows at once.
        BadArcCase{{"G90G01X0.Y0.F100.", "G02X20.Y0.R3.", "M30"},
                   kTolerance,
                   "R3 cannot reach an end point 20 away: the radius must be at least half that "
                   "distance (10)"},
        BadArcCase{{"G90G01X0.Y0.F100.", "G02X10.Y10.R0", "M30"},
                   kTolerance,
                   "R0 cannot reach an end point 14.1421 away"},
        BadArcCase{{"G90G01X0.Y0.F100.", "G02X3.Y4.R-2.", "M30"},
                   kTolerance,
                   "R2 cannot reach an end point 5 away"},
        // In G18 a move along Z is a move in the plane.
        BadArcCase{{"G90G01X0.Y0.Z0.F100.", "G18G02Z-3.", "M30"}, kTolerance, "no centre"},
        // Along the normal alone without a centre word, controls alarm.
        BadArcCase{{"G90G01X0.Y0.Z0.F100.", "G02Z-3.", "M30"}, kTolerance, "no centre"},
        BadArcCase{{"G90G01X10.Y0.Z0.F100.", "G18G03Y2.5", "M30"}, kTolerance, "no centre"},
        BadArcCase{{"G90G01X10.Y0.F100.", "G03X0.Y10.I-10.J0.", "M30"}, 0, "larger tolerance"},
        BadArcCase{{"G90G01X10.Y0.F100.", "G03I-100000000.", "M30"}, 0.0001, "1,000,000"},
        BadArcCase{{"G90G01X10.Y0.F100.", "G03X-1000000000000.Y0.I-10.J0.", "M30"},
                   kTolerance,
                   "out of range"}));

TEST(ArcDecisions, EveryBadArcIsListedAndGoodOnesAreStillCounted) {
    ConversionReport report;
    Convert({"G90G01X0.Y0.F100.", "G02X10.Y10.", "G01X0.Y0.", "G03X5.Y5.R2.", "G03X10.Y0.I5.J0."},
            kTolerance, &report);
    ASSERT_EQ(report.errorCount, 2);
    EXPECT_EQ(report.errors[0].line, 2);
    EXPECT_EQ(report.errors[1].line, 4);
    EXPECT_EQ(report.chords.arcs, 1);
}

struct NormalOnlyCase {
    std::vector<std::string> program;
    const char* line;
};

class NormalOnly : public ::testing::TestWithParam<NormalOnlyCase> {};

TEST_P(NormalOnly, AMoveAlongTheNormalAxisInArcModeIsOneStraightLine) {
    const NormalOnlyCase& c = GetParam();
    ConversionReport report;
    const auto out = Convert(c.program, kTolerance, &report);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(out, std::vector<std::string>({c.program[0], c.line}));
}

INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, NormalOnly,
    ::testing::Values(NormalOnlyCase{{"G90G00X10.Y0.Z0.", "G02Z-3.R5."},
                                     "G01X10.0000 Y0.0000 Z-3.0000"},
                      NormalOnlyCase{{"G90G01X10.Y0.Z0.F100.", "G18G03Y2.5I0.K0."},
                                     "G18G01X10.0000 Y2.5000 Z0.0000"},
                      NormalOnlyCase{{"G90G01X10.Y0.Z0.F100.", "G91G19G02X-1.J0.F50."},
                                     "G91G19G01X-1.0000 Y0.0000 Z0.0000 F50."}));

// ---- Tolerance against the radius ----

struct ToleranceCase {
    const char* block;
    double tolerance;
    std::vector<std::string> lines;
};

class LargeTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(LargeTolerance, TwiceTheRadiusOrMoreLeavesTheClosingLineAlone) {
    const ToleranceCase& c = GetParam();
    ConversionReport report;
    const auto out = Convert({"G90G01X10.Y0.F100.", c.block}, c.tolerance, &report);
    EXPECT_EQ(Tail(out, 1), c.lines);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_LE(report.chords.maxDeviation, c.tolerance + 0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, LargeTolerance,
    ::testing::Values(
        ToleranceCase{"G03X0.Y10.I-10.J0.", 20, {"G01X0.0000 Y10.0000"}},
        ToleranceCase{"G03X0.Y10.I-10.J0.", 19.99, {"G01X0.0000 Y10.0000"}},
        ToleranceCase{"G03I-10.", 20, {"G01X10.0000 Y0.0000"}},
        ToleranceCase{"G03I-10.", 1000, {"G01X10.0000 Y0.0000"}},
        // Just under twice the radius a whole turn still gets one point, 354.9 degrees round.
        ToleranceCase{"G03I-10.", 19.99, {"G01X9.9600 Y-0.8933 F100.", "G01X10.0000 Y0.0000"}}));

// ---- Words of the arc block ----

struct CarriedCase {
    std::vector<std::string> program;
    double tolerance;
    const char* firstLine;
};

class CarriedWords : public ::testing::TestWithParam<CarriedCase> {};

TEST_P(CarriedWords, TheFirstLineOfAnArcCarriesTheBlocksOtherWords) {
    const CarriedCase& c = GetParam();
    const auto out = Convert(c.program, c.tolerance);
    ASSERT_GE(out.size(), c.program.size());
    EXPECT_EQ(out[c.program.size() - 1], c.firstLine);
    // Later lines carry nothing.
    for (std::size_t line = c.program.size(); line < out.size(); ++line) {
        EXPECT_EQ(out[line].rfind("G01X", 0), 0u) << out[line];
        EXPECT_EQ(out[line].find('F'), std::string::npos) << out[line];
    }
}

INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, CarriedWords,
    ::testing::Values(
        // Without extra words the text is exactly the plain one.
        CarriedCase{
            {"G01X10.Y0.F500.", "G03X0.Y10.I-10.J0."}, kTolerance, "G01X9.9920 Y0.3999 F500."},
        CarriedCase{
            {"G01X10.Y0.F500.", "G03X0.Y10.I-10.J0.F300."}, kTolerance, "G01X9.9920 Y0.3999 F300."},
        CarriedCase{{"G90G01X10.Y0.Z0.F100.", "N30G91G17G03X-10.Y10.I-10.J0.M08S1200T3H3D3(FIN)"},
                    kTolerance,
                    "N30G91G17G01X-0.0080 Y0.3999 F100. M08 S1200 T3 H3 D3 (FIN)"},
        CarriedCase{{"G01X10.Y0.F500.", "G17M08N10G03X0.Y10.I-10.J0."},
                    kTolerance,
                    "N10G17G01X9.9920 Y0.3999 F500. M08"},
        CarriedCase{{"G01X10.Y0.F500.", "G54.1P2G41G03X0.Y10.I-10.J0.(A)(B)"},
                    kTolerance,
                    "G54.1P2G41G01X9.9920 Y0.3999 F500. (A)(B)"},
        // Without its P, G54.1 would select the first extra offset.
        CarriedCase{{"G01X10.Y0.F500.", "G54.1 P2 G03X0.Y10.I-10.J0."},
                    kTolerance,
                    "G54.1 P2G01X9.9920 Y0.3999 F500."},
        // Comments keep their bytes, whatever their encoding.
        CarriedCase{{"G01X10.Y0.F500.", "G03X0.Y10.I-10.J0.(\x83\x65\x83X\x83g)"},
                    kTolerance,
                    "G01X9.9920 Y0.3999 F500. (\x83\x65\x83X\x83g)"},
        // Before the first F word there is no feed to carry, and a lone F is an alarm.
        CarriedCase{{"G00X10.Y0.", "G03X0.Y10.I-10.J0."}, kTolerance, "G01X9.9920 Y0.3999 "},
        CarriedCase{{"G00X10.Y0.", "G03X0.Y10.I-10.J0.M08"}, kTolerance, "G01X9.9920 Y0.3999 M08"},
        // The closing line alone carries the words; the feed only when the block wrote it.
        CarriedCase{{"G01X10.Y0.F500.", "G03X0.Y10.I-10.J0."}, 20, "G01X0.0000 Y10.0000"},
        CarriedCase{
            {"G01X10.Y0.F500.", "G03X0.Y10.I-10.J0.F300."}, 20, "G01X0.0000 Y10.0000 F300."},
        CarriedCase{{"G01X10.Y0.F500.", "N5G03X0.Y10.I-10.J0.M09(END)"},
                    20,
                    "N5G01X0.0000 Y10.0000 M09 (END)"},
        CarriedCase{{"G01X10.Y0.F500.", "N5G03X9.998477Y0.174524I-10.J0.F80.S900"},
                    kTolerance,
                    "N5G01X9.998477 Y0.174524 F80. S900"}));

// ---- Precision of the end point ----

struct ClosingCase {
    const char* block;
    const char* closingLine;
};

class ClosingPrecision : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingPrecision, TheClosingLineKeepsTheBlocksDecimals) {
    const ClosingCase& c = GetParam();
    const auto out = Convert({"G90G01X20.Y0.F100.", c.block}, kTolerance);
    EXPECT_EQ(out.back(), c.closingLine);
    for (std::size_t line = 1; line + 1 < out.size(); ++line) {
        for (const Word& word : ReadWords(out[line])) {
            if (word.letter >= 'X') {
                EXPECT_EQ(DecimalsOf(word.value), 4) << out[line];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, ClosingPrecision,
    ::testing::Values(ClosingCase{"G03X0.Y20.I-20.J0.", "G01X0.0000 Y20.0000"},
                      ClosingCase{"G03X12.3456Y15.7405I-20.J0.", "G01X12.3456 Y15.7405"},
                      ClosingCase{"G03X12.345678Y15.7401I-20.J0.", "G01X12.345678 Y15.740100"},
                      ClosingCase{"G03X12.34568Y15.74I-20.J0.", "G01X12.34568 Y15.74000"},
                      // A coordinate written with more decimals is never moved by rounding.
                      ClosingCase{"G03X12.3456789Y15.74I-20.J0.", "G01X12.3456789 Y15.7400000"},
                      ClosingCase{"G03X12.345678912Y15.74I-20.J0.",
                                  "G01X12.345678912 Y15.740000000"}));

// Stops and ends act once the block has moved: on the closing line, not the first.
TEST(ArcDecisions, StopsAndEndsGoAfterTheClosingChord) {
    const struct {
        const char* block;
        double tolerance;
        const char* firstLine;
        const char* closingLine;
    } cases[] = {
        {"G03X0.Y10.I-10.J0.M00(CHECK)", kTolerance, "G01X9.9920 Y0.3999 F500. (CHECK)",
         "G01X0.0000 Y10.0000 M00"},
        {"G03X0.Y10.I-10.J0.M30M09", kTolerance, "G01X9.9920 Y0.3999 F500. M09",
         "G01X0.0000 Y10.0000 M30"},
        {"G03X0.Y10.I-10.J0.M1M60", kTolerance, "G01X9.9920 Y0.3999 F500.",
         "G01X0.0000 Y10.0000 M1 M60"},
        // The closing line alone: the stop before the comment, which ends the line.
        {"N5G03X0.Y10.I-10.J0.M01(END)", 20, "N5G01X0.0000 Y10.0000 M01 (END)",
         "N5G01X0.0000 Y10.0000 M01 (END)"},
    };
    for (const auto& c : cases) {
        const auto out = Convert({"G01X10.Y0.F500.", c.block}, c.tolerance);
        ASSERT_GE(out.size(), 2u) << c.block;
        EXPECT_EQ(out[1], c.firstLine) << c.block;
        EXPECT_EQ(out.back(), c.closingLine) << c.block;
    }
}

// ---- End point off the circle ----

struct OffCircleCase {
    double radius;
    const char* block;  // a quarter turn from (radius, 0) about the origin
    bool warned;
};

class OffCircle : public ::testing::TestWithParam<OffCircleCase> {};

// Controls that accept such an arc move on a spiral: the radius changes evenly with the angle
// turned, from the start's to the end's. So do the chords.
TEST_P(OffCircle, FollowsTheSpiralAndIsWarnedBeyondWhatControlsAccept) {
    const OffCircleCase& c = GetParam();
    const std::string start = "G90G01X" + FormatReal(c.radius, 3) + "Y0.F100.";
    ConversionReport report;
    const auto out = Convert({start, c.block}, kTolerance, &report);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(report.chords.arcs, 1);
    EXPECT_GT(out.size(), 2u);
    const auto path = ArcPath(out, 1);
    const double endRadius = std::hypot(path.back()[0], path.back()[1]);
    for (const auto& vertex : path) {
        const double turned = ToDegree(std::atan2(vertex[1], vertex[0]));
        const double spiral = c.radius + (endRadius - c.radius) * turned / 90;
        EXPECT_NEAR(std::hypot(vertex[0], vertex[1]), spiral, 0.0000708) << turned;
    }
    EXPECT_LE(report.chords.maxDeviation, 1.05 * kTolerance);
    ASSERT_EQ(report.warningCount, c.warned ? 1 : 0);
    if (c.warned) {
        EXPECT_EQ(report.warnings[0].line, 2);
        EXPECT_EQ(report.warnings[0].text, c.block);
    }
}

// Off by more than 0.005 and by more than 0.1 % of the radius.
INSTANTIATE_TEST_SUITE_P(ArcDecisions, OffCircle,
                         ::testing::Values(OffCircleCase{10, "G03X0.Y10.5I-10.J0.", true},
                                           OffCircleCase{10, "G03X0.Y10.011I-10.J0.", true},
                                           OffCircleCase{10, "G03X0.Y10.009I-10.J0.", false},
                                           OffCircleCase{10, "G03X0.Y9.98I-10.J0.", true},
                                           OffCircleCase{1, "G03X0.Y1.006I-1.J0.", true},
                                           OffCircleCase{1, "G03X0.Y1.004I-1.J0.", false},
                                           OffCircleCase{100, "G03X0.Y100.09I-100.J0.", false},
                                           OffCircleCase{100, "G03X0.Y100.2I-100.J0.", true}));

// ---- Edge cases of the plain rules ----

TEST(ArcDecisions, BlocksThatAreNotArcsAreCopied) {
    const std::vector<std::vector<std::string>> programs = {
        // Thread cutting.
        {"G00X0.Y0.", "G33Z-10.F1.5", "Z-20."},
        {"G00X0.Y0.", "G01X10.F100.", "G00Z5."}};
    for (const auto& program : programs) {
        ConversionReport report;
        EXPECT_EQ(Convert(program, kTolerance, &report), program);
        EXPECT_EQ(report.chords.arcs, 0);
        EXPECT_EQ(report.errorCount, 0);
    }
}

struct SweepCase {
    const char* startMove;
    const char* block;  // about the origin, radius 10
    double turn;
};

class Sweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(Sweep, TheSweepFollowsTheCodeAcrossTheNegativeXAxis) {
    const SweepCase& c = GetParam();
    const auto out = Convert({c.startMove, c.block}, kTolerance);
    const int points = static_cast<int>(std::fabs(c.turn) / StepDegrees(10, kTolerance));
    ASSERT_EQ(out.size(), 1u + points + 1);
    EXPECT_NEAR(TurnAbout(ArcPath(out, 1), 0, 1, 0, 0), c.turn, 1e-4);
}

// From 170 degrees to -170 degrees, and clockwise from 90 degrees to 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    ArcDecisions, Sweep,
    ::testing::Values(SweepCase{"G90G01X-9.848078Y1.736482F100.",
                                "G02X-9.848078Y-1.736482I9.848078J-1.736482", -340},
                      SweepCase{"G90G01X-9.848078Y1.736482F100.",
                                "G03X-9.848078Y-1.736482I9.848078J-1.736482", 20},
                      SweepCase{"G90G01X0.Y10.F100.", "G02X-10.Y0.I0.J-10.", -270}));

TEST(ArcDecisions, ClockwiseQuarterRunsThroughTheFourthQuadrant) {
    const auto out = Convert({"G01X10.Y0.F500.", "G02X0.Y-10.I-10.J0."}, kTolerance);
    ASSERT_EQ(out.size(), 1u + 39 + 1);
    const double step = StepDegrees(10, kTolerance);
    for (int k = 1; k <= 39; ++k) {
        const double angle = ToRadian(-k * step);
        EXPECT_EQ(out[k], "G01X" + FormatReal(10 * std::cos(angle), 4) + " Y" +
                              FormatReal(10 * std::sin(angle), 4) + (k == 1 ? " F500." : " "));
    }
    EXPECT_EQ(out.back(), "G01X0.0000 Y-10.0000");
}

TEST(ArcDecisions, AnArcShorterThanOneStepIsItsClosingLine) {
    // One degree of radius 10; a step is 2.29 degrees.
    ConversionReport report;
    const auto out =
        Convert({"G01X10.Y0.F500.", "G03X9.998477Y0.174524I-10.J0."}, kTolerance, &report);
    EXPECT_EQ(out, std::vector<std::string>({"G01X10.Y0.F500.", "G01X9.998477 Y0.174524"}));
    EXPECT_EQ(report.chords.chordLines, 1);
}

TEST(ArcDecisions, ASweepOfWholeStepsRepeatsTheEndPoint) {
    // A tolerance of the radius makes the step half a turn.
    ASSERT_EQ(StepDegrees(10, 10), 180);
    EXPECT_EQ(Tail(Convert({"G01X10.Y0.F500.", "G03X-10.Y0.I-10.J0."}, 10), 1),
              std::vector<std::string>({"G01X-10.0000 Y0.0000 F500.", "G01X-10.0000 Y0.0000"}));
    EXPECT_EQ(Tail(Convert({"G01X10.Y0.F500.", "G02I-10."}, 10), 1),
              std::vector<std::string>(
                  {"G01X-10.0000 Y0.0000 F500.", "G01X10.0000 Y0.0000 ", "G01X10.0000 Y0.0000"}));
}

TEST(ArcDecisions, ChordPointsNearTheVerticalStayOnTheCircleFarFromTheOrigin) {
    // A whole turn far from the origin whose tenth point lies a hair past straight up: the
    // line-circle intersection about the program's origin put such points far off.
    const double cx = 5000.25;
    const double cy = -4000.75;
    const double radius = 1;
    const double tolerance = 0.0001;
    const double start = ToRadian(90 - 10 * StepDegrees(radius, tolerance) + 0.0005);
    const std::vector<std::string> program = {
        "G90G01X" + FormatReal(cx + radius * std::cos(start), 6) + "Y" +
            FormatReal(cy + radius * std::sin(start), 6) + "F100.",
        "G03I" + FormatReal(-radius * std::cos(start), 6) + "J" +
            FormatReal(-radius * std::sin(start), 6)};
    const auto out = Convert(program, tolerance);
    ASSERT_GT(out.size(), 20u);
    for (const auto& point : ArcPath(out, 1)) {
        EXPECT_NEAR(std::hypot(point[0] - cx, point[1] - cy), radius, 0.0000708)
            << point[0] << " " << point[1];
    }
}

}  // namespace
