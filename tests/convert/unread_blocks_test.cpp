// Blocks the reader does not fully understand are refused, never copied; every word of an arc
// block is carried or refuses it; near misses still convert.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"

using namespace chordmill;

namespace {

constexpr double kTolerance = 0.002;

struct RefusalCase {
    const char* what;
    std::vector<std::string> program;
    int line;  // the one line named
    const char* reason;
};

class RefusedBlock : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedBlock, IsNamedOnceWithWhatToDo) {
    const RefusalCase& c = GetParam();
    ConversionReport report;
    Convert(c.program, kTolerance, &report);
    ASSERT_EQ(report.errorCount, 1) << c.what << ": " << report.errors[0].reason;
    EXPECT_EQ(report.errors[0].line, c.line) << c.what;
    EXPECT_NE(report.errors[0].reason.find(c.reason), std::string::npos)
        << c.what << ": " << report.errors[0].reason;
}

const std::vector<std::string> kAtX10 = {"G90G17G00X10.Y0.Z5.", "G01Z-1.F300."};

std::vector<std::string> AtX10(std::vector<std::string> lines) {
    std::vector<std::string> program = kAtX10;
    program.insert(program.end(), lines.begin(), lines.end());
    return program;
}

INSTANTIATE_TEST_SUITE_P(
    UnreadWords, RefusedBlock,
    ::testing::Values(
        RefusalCase{"a macro arc with blanks before its brackets",
                    AtX10({"G03 X [ - #9 / 2 ] Y [ - #6 / 2 + #5 ] R [ #6 / 2 - #5 ]"}), 3,
                    "only the control computes (X [ - #9 / 2 ])"},
        RefusalCase{"a modal arc whose centre is an expression",
                    AtX10({"G03 X0. Y10. I-10. J0.", "G03 I0. J [ - #16 / 2 + #14 ] Z #11"}), 4,
                    "only the control computes (J [ - #16 / 2 + #14 ])"},
        RefusalCase{"an expression in lower case", AtX10({"g03 x[#1] y0. r5."}), 3,
                    "only the control computes"},
        RefusalCase{"an arc whose end is a variable after a blank", AtX10({"G02 X #1 Y0. R5."}), 3,
                    "only the control computes (X #1)"},
        RefusalCase{"a circle pocket", AtX10({"G13 Z-0.3 I0.1885 K0.2 Q0.1885 D02 F10.0"}), 3,
                    "a circle pocket cycle (G13)"},
        RefusalCase{"a clockwise circle pocket", AtX10({"G12 I5. D1 F100."}), 3,
                    "a circle pocket cycle (G12)"},
        RefusalCase{"a subprogram called while G02 is in force", AtX10({"G02", "M98 P1000"}), 4,
                    "calls a subprogram or macro (M98"},
        RefusalCase{"a macro called while G03 is in force", AtX10({"G03", "G65 P9010 X1. Y2."}), 4,
                    "calls a subprogram or macro (G65"},
        RefusalCase{"a subprogram called after an arc, whose mode the chords end",
                    AtX10({"G03 X0. Y10. I-10. J0.", "M98 P1000"}), 4,
                    "calls a subprogram or macro (M98"},
        RefusalCase{
            "an arc in an O-word subroutine, which a cycle may read as a profile",
            {"G90 G18 G00 X0. Z5.", "o100 sub", "G2 X1.081 Z0.919 I3.0 K0.0", "o100 endsub"},
            3,
            "an O-word statement"},
        RefusalCase{"another axis alone while G02 is in force", AtX10({"G02", "A90."}), 4,
                    "G02/G03 is in force and the block moves (A90.)"}));

INSTANTIATE_TEST_SUITE_P(
    ArcWords, RefusedBlock,
    ::testing::Values(
        RefusalCase{"L repeats an incremental helix", AtX10({"G91 G03 X0. Y0. I-10. J0. Z-1. L3"}),
                    3, "repeats this arc 3 times (L3)"},
        RefusalCase{"E extrudes along the arc", AtX10({"G03 X0. Y10. I-10. J0. E1.5"}), 3,
                    "extrudes (E1.5)"},
        RefusalCase{"K is no centre word in G17", AtX10({"G03 X0. Y10. I-10. J0. K2."}), 3,
                    "K2., a centre word of the axis normal to its plane (G17)"},
        RefusalCase{"J is no centre word in G18",
                    {"G90G18G00X10.Y0.Z0.", "G01Y-1.F300.", "G03 X0. Z10. I-10. K0. J1."},
                    3,
                    "J1., a centre word of the axis normal to its plane (G18)"},
        RefusalCase{"Q has no place", AtX10({"G03 X0. Y10. I-10. J0. Q2."}), 3,
                    "holds Q2., which its chords would drop"},
        RefusalCase{"a typing fault", AtX10({"G03 X0. Y10. I-10. J0. @5"}), 3,
                    "holds \"@\", which is no word"},
        RefusalCase{"a dollar sign", AtX10({"G03 X0. Y10. I-10. J0. $1"}), 3,
                    "holds \"$\", which is no word"},
        RefusalCase{"an exclamation mark", AtX10({"G03 X0. Y10. I-10. J0.!"}), 3,
                    "holds \"!\", which is no word"},
        RefusalCase{"a feed written twice", AtX10({"G02F200.X-10.Y0.I-5.J0.F300."}), 3,
                    "writes F twice (the second is F300.)"},
        RefusalCase{"a letter without a number", AtX10({"G03 X0. Y10. I-10. J0. Q"}), 3,
                    "holds Q without a number"},
        RefusalCase{"a G code whose effect is not known", AtX10({"G03 G45 X0. Y10. I-10. J0."}), 3,
                    "holds G45, a G code whose effect on the arc this program does not know"}));

INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, RefusedBlock,
    ::testing::Values(
        RefusalCase{"a Sinumerik arc with variables",
                    {"G90 G18", "G0 X10. Z0.", "G2 X=XD Z=ZD CR=THR", "G1 X=XD Z=ZD", "M30"},
                    3,
                    "Sinumerik program (X=)"},
        RefusalCase{"a Sinumerik procedure",
                    {"PROC POCKET", "DEF REAL XD=10", "G0 X=XD"},
                    1,
                    "Sinumerik program (PROC)"},
        RefusalCase{"a Sinumerik cycle call",
                    {"G17 G90", "CYCLE81(10,0,2,-5)", "M30"},
                    2,
                    "Sinumerik program (CYCLE81()"},
        RefusalCase{"a Heidenhain program",
                    {"0 BEGIN PGM 12 MM", "1 BLK FORM 0.1 Z X+0 Y+0 Z-20", "2 L X+10 Y+0 R0 FMAX",
                     "3 CC X+0 Y+0", "4 C X+0 Y+10 DR+", "5 END PGM 12 MM"},
                    1,
                    "Heidenhain conversational program (BEGIN PGM)"},
        RefusalCase{"a Heidenhain circle without a program head",
                    {"; part", "7 CC X+0 Y+0", "8 C X-10 Y+0 DR+"},
                    2,
                    "Heidenhain conversational program (CC)"},
        RefusalCase{"a lathe's constant surface speed",
                    {"G18 G90", "G96 S200 M03", "G00 X10. Z1.", "G03 X0.36 Z-0.488 I0.0 K-0.02"},
                    2,
                    "lathe program (G96)"},
        RefusalCase{"a lathe's incremental axis",
                    {"G18 G90", "G00 X10. Z1.", "G01 U-2. F0.1"},
                    3,
                    "lathe program (U-2.)"},
        RefusalCase{
            "a lathe's spindle clamp", {"G50 S2500", "G00 X10. Z1."}, 1, "lathe program (G50 S)"},
        RefusalCase{"a lathe's tool and offset in a program without M06",
                    {"G18 G90", "T0101", "G00 X10. Z1.", "G03 X0.36 Z-0.488 I0.0 K-0.02", "M30"},
                    2,
                    "lathe program (T0101)"}));

// Each must convert: the rules above must not catch them.
TEST(NearMisses, Convert) {
    const std::vector<std::vector<std::string>> programs = {
        AtX10({"G03X-.5Y.5R-10.", "G02X10.Y0I-5.J0"}),
        AtX10({"G02X10.Y0I-5.J0"}),
        {"G90G18G00X10.Y0.Z0.", "G01Y-1.F300.", "G02 X0. Z10. I-10. K0."},
        AtX10({"G91 G02 X-10. Y-10. I-10. J0.", "G90"}),
        AtX10({"G03 X0. Y10. I-10. J0. (R[#1] X=2 ; G02 G13 CR=)"}),
        AtX10({"G03 X0. Y10. I-10. J0. K0."}),
        AtX10({"G03 X0. Y10. I-10. J0. (outer) ; finish pass"}),
        AtX10({"N40 F250. G03 X0. Y10. I-10. J0."}),
        AtX10({"#101 = [#1 + 2.5]", "#102 = SIN[30] * #101", "G03 X0. Y10. I-10. J0."}),
        {"T12 M06", "G90 G00 X10. Y0. Z5.", "G01 Z-1. F300.", "G03 X0. Y10. I-10. J0."},
        {"T0101 M06", "G90 G00 X10. Y0. Z5.", "G01 Z-1. F300.", "G03 X0. Y10. I-10. J0."},
        AtX10({"G70 I10. J4 L8", "G80", "G03 X0. Y10. I-10. J0."}),
        AtX10({"g03 x0. y10. i-10. j0.", "g01 x0. y20."}),
        AtX10({"G03 X0. Y10. I-10. J0. ;"}),
        AtX10({"G64 G03 X0. Y10. I-10. J0.", "G61 G09 G02 X10. Y0. I0. J-10."})};
    for (const auto& program : programs) {
        ConversionReport report;
        const std::vector<std::string> out = Convert(program, kTolerance, &report);
        EXPECT_EQ(report.errorCount, 0)
            << program.back() << ": "
            << (report.errors.empty() ? ""
                                      : report.errors[0].text + ": " + report.errors[0].reason);
        EXPECT_GE(report.chords.arcs, 1) << program.back();
    }
}

TEST(NearMisses, WordsOfTheArcBlockAreCarried) {
    const std::vector<std::string> out =
        Convert(AtX10({"N40 F250. G03 X0. Y10. I-10. J0. (outer) ; finish pass"}), kTolerance);
    ASSERT_GT(out.size(), 3u);
    EXPECT_EQ(out[2].rfind("N40G01X", 0), 0u) << out[2];
    EXPECT_NE(out[2].find(" F250. (outer) ; finish pass"), std::string::npos) << out[2];
}

// A block with many things wrong says what shows it once, not word by word.
TEST(OtherPrograms, AreRefusedOnceAtTheirFirstSign) {
    ConversionReport report;
    Convert({"; Sinumerik", "N10 G17 G90", "N20 DEF REAL R_A=5", "N30 G2 X=10 Y=0 CR=R_A",
             "N40 x=AC(5) TRANS X10", "N50 M30"},
            kTolerance, &report);
    EXPECT_EQ(report.errorCount, 1);
    ASSERT_FALSE(report.errors.empty());
    EXPECT_EQ(report.errors[0].line, 3);
}

}  // namespace
