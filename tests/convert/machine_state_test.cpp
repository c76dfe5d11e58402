/*
 * Runs short programs through Convert and checks how the modal state carries from block to block.
 * Two tables drive most of it: StateCase rows must convert into exactly the lines given,
 * RefusedCase rows must be refused once, at a given line and for a given reason. The tables belong
 * together, as several refused programs differ from a converted one by a single block, such as an
 * absolute move after G68 that makes the start known again. The tests at the end cover special
 * moves under a modal arc, incremental arcs from an unknown place, positions of more decimals and
 * the deviation at fine tolerances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"

using namespace chordmill;

// The converted program moves the machine as the original does: the modal state is kept as a
// control keeps it, and an arc whose start the program leaves unknown is refused, not guessed.
// A tolerance of the radius makes each step half a turn, so three quarters of a turn about the
// origin from (10, 0) to (0, -10) become one chord point at (-10, 0) and the closing line.

namespace {

// A chord over an angle a leaves its circle by r * (1 - cos(a / 2)). With r and the tolerance both
// 10 the cosine is 0 and a is 180 degrees. The arcs converted with it therefore need a radius of
// 10: at radius 20 the cosine would be 0.5, the step 120 degrees, and the expected points would be
// others.
constexpr double kHalfTurnSteps = 10;

// A program and the whole output expected of it, copied lines included. Positions in the chords
// carry four decimals, while copied lines and carried words keep the spelling of the source, so an
// expected line has to match to the blank.
struct StateCase {
    const char* what;
    std::vector<std::string> program;
    std::vector<std::string> converted;
};

// Carries no state of its own; each row runs as a test with a fresh fixture, so a failing row does
// not stop the others.
class ModalState : public ::testing::TestWithParam<StateCase> {};

// The expected chords show where the conversion believed the tool stood. The centre is found from
// the start, so a wrong start moves the chord point at half a turn away from the one expected,
// even when the end point is right.
TEST_P(ModalState, TheChordsFollowTheMachinesPath) {
    const StateCase& c = GetParam();
    ConversionReport report;
    // Compares the program as a whole, so a block that should have been copied and was changed,
    // dropped or repeated fails as surely as a wrong chord.
    EXPECT_EQ(Convert(c.program, kHalfTurnSteps, &report), c.converted);
    EXPECT_EQ(report.errorCount, 0);
    // Each row has to hold exactly one arc that converts. A bare G03 without axis words, as in the
    // row with the dwell, sets the mode and counts as none.
    EXPECT_EQ(report.chords.arcs, 1);
}

// In the helix row Z goes from 0 to -3 over 270 degrees, so at 180 degrees it is -3 * 180 / 270 =
// -2, the height of the first chord. In the K3 row the holes lie at X10, X20 and X30; the arc
// starts at X30 with its centre at X20, which puts the chord point at X10. In the G91 row the
// chords are increments: X-20 Y0, then X10 Y-10, together the programmed X-10 Y-10. An arc of
// exactly half a turn reaches its end with the first chord, and the closing line names that point
// again.
INSTANTIATE_TEST_SUITE_P(
    MachineState, ModalState,
    ::testing::Values(
        StateCase{"G92 declares where the tool is, an IJ arc starts there",
                  {"G90G00X50.Y50.Z5.", "G92X10.Y0", "G03X0.Y-10.I-10.J0.F100."},
                  {"G90G00X50.Y50.Z5.", "G92X10.Y0", "G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"an R arc after G92",
                  {"G90G00X50.Y50.Z5.", "G92X10.Y0", "G02X-10.Y0.R10.F100."},
                  {"G90G00X50.Y50.Z5.", "G92X10.Y0", "G01X-10.0000 Y0.0000 F100.",
                   "G01X-10.0000 Y0.0000"}},
        StateCase{"G91 G28 leaves G91 in force for the arcs after it",
                  {"G90G00X10.Y0.Z5.", "G91G28Z0.", "G03X-10.Y-10.I-10.J0.F100."},
                  {"G90G00X10.Y0.Z5.", "G91G28Z0.", "G01X-20.0000 Y0.0000 F100.",
                   "G01X10.0000 Y-10.0000"}},
        StateCase{"G21 before G90 does not hide the return to absolute mode",
                  {"G90G00X0.Y0.Z5.", "G91G01X10.F100.", "G21G90G03X0.Y-10.I-10.J0."},
                  {"G90G00X0.Y0.Z5.", "G91G01X10.F100.", "G21G90G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"G61 before G03 does not hide the arc",
                  {"G90G01X10.Y0.F100.", "G61G03X0.Y-10.I-10.J0."},
                  {"G90G01X10.Y0.F100.", "G61G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"G00 ends a drilling cycle as G80 does",
                  {"G90G00X10.Y0.Z5.", "G81X5.Y5.Z-3.R2.F100.", "X10.Y0.", "G00Z50.",
                   "G03X0.Y-10.I-10.J0."},
                  {"G90G00X10.Y0.Z5.", "G81X5.Y5.Z-3.R2.F100.", "X10.Y0.", "G00Z50.",
                   "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"block delete marks every line of the arc",
                  {"G90G01X10.Y0.F100.", " /G03X0.Y-10.I-10.J0."},
                  {"G90G01X10.Y0.F100.", "/G01X-10.0000 Y0.0000 F100.", "/G01X0.0000 Y-10.0000"}},
        StateCase{"a numbered block delete switch is kept",
                  {"G90G01X10.Y0.F100.", "/2G03X0.Y-10.I-10.J0."},
                  {"G90G01X10.Y0.F100.", "/2G01X-10.0000 Y0.0000 F100.", "/2G01X0.0000 Y-10.0000"}},
        StateCase{"a flat arc under a depth of six decimals stays flat",
                  {"G90G01X10.Y0.Z-1.234567F100.", "G91X0.", "G90G03X0.Y-10.I-10.J0."},
                  {"G90G01X10.Y0.Z-1.234567F100.", "G91X0.", "G90G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"sums of increments do not make a flat arc a helix",
                  {"G90G01X10.Y0.Z0.F100.", "G91Z0.1", "Z0.2", "G90G03X0.Y-10.Z0.3I-10.J0."},
                  {"G90G01X10.Y0.Z0.F100.", "G91Z0.1", "Z0.2", "G90G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"a helix still descends",
                  {"G90G01X10.Y0.Z0.F100.", "G03X0.Y-10.Z-3.I-10.J0."},
                  {"G90G01X10.Y0.Z0.F100.", "G01X-10.0000 Y0.0000 Z-2.0000 F100.",
                   "G01X0.0000 Y-10.0000 Z-3.0000"}},
        StateCase{"no feed before the program's first F",
                  {"G90G00X10.Y0.", "G03X0.Y-10.I-10.J0."},
                  {"G90G00X10.Y0.", "G01X-10.0000 Y0.0000 ", "G01X0.0000 Y-10.0000"}},
        StateCase{
            "a flat arc needs no height, whatever moved it",
            {"G90G00X10.Y0.Z5.", "G53Z0.", "G03X0.Y-10.I-10.J0.F100."},
            {"G90G00X10.Y0.Z5.", "G53Z0.", "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"an absolute position after a tool change makes the start known",
                  {"T1M06", "G90G00X10.Y0.", "G03X0.Y-10.I-10.J0.F100."},
                  {"T1M06", "G90G00X10.Y0.", "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"a drilling cycle leaves the tool at its R level with G99",
                  {"G90G00X10.Y0.Z5.", "G99G81X10.Y0.Z-3.R2.F100.", "G80", "G18G03X0.Z12.I-10.K0."},
                  {"G90G00X10.Y0.Z5.", "G99G81X10.Y0.Z-3.R2.F100.", "G80",
                   "G18G01X-10.0000 Z2.0000 F100.", "G01X0.0000 Z12.0000"}},
        StateCase{"and at the level it started from with G98",
                  {"G90G00X10.Y0.Z5.", "G98G81X10.Y0.Z-3.R2.F100.", "X10.", "G00",
                   "G18G03X0.Z15.I-10.K0."},
                  {"G90G00X10.Y0.Z5.", "G98G81X10.Y0.Z-3.R2.F100.", "X10.", "G00",
                   "G18G01X-10.0000 Z5.0000 F100.", "G01X0.0000 Z15.0000"}},
        StateCase{
            "a cycle repeated in increments (K3) ends at its last hole",
            {"G90G00X0.Y0.Z5.", "G91G99G81X10.Z-8.R-3.K3F100.", "G80", "G90G03X20.Y-10.I-10.J0."},
            {"G90G00X0.Y0.Z5.", "G91G99G81X10.Z-8.R-3.K3F100.", "G80",
             "G90G01X10.0000 Y0.0000 F100.", "G01X20.0000 Y-10.0000"}},
        StateCase{"K0 stores the cycle and leaves the tool where it is",
                  {"G90G00X10.Y0.Z5.", "G81X50.Y50.Z-3.R2.K0F100.", "G80", "G03X0.Y-10.I-10.J0."},
                  {"G90G00X10.Y0.Z5.", "G81X50.Y50.Z-3.R2.K0F100.", "G80",
                   "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"a rotation names its centre; the arc starts where the tool went after it",
                  {"G90G00X50.Y50.Z5.", "G68X0.Y0.R30.", "G00X10.Y0.", "G03X0.Y-10.I-10.J0.F100."},
                  {"G90G00X50.Y50.Z5.", "G68X0.Y0.R30.", "G00X10.Y0.", "G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"another work offset, with the arc's start in its block",
                  {"G90G00X50.Y50.Z5.", "G55G00X10.Y0.", "G03X0.Y-10.I-10.J0.F100."},
                  {"G90G00X50.Y50.Z5.", "G55G00X10.Y0.", "G01X-10.0000 Y0.0000 F100.",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"R and I/J/K that put the centre in one place",
                  {"G90G00X10.Y0.Z5.", "G03X0.Y-10.I-10.J0.R-10.F100."},
                  {"G90G00X10.Y0.Z5.", "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{"G91.1 reads I, J and K from the start, as always, and leaves G90 in force",
                  {"G90G00X10.Y0.Z5.", "G91.1G03X0.Y-10.I-10.J0.F100."},
                  {"G90G00X10.Y0.Z5.", "G91.1G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{
            "a dwell holds no arc, and the arcs after it are arcs",
            {"G90G00X10.Y0.Z5.", "G01F100.", "G03", "G04I5.J0.", "G04P500", "G03X0.Y-10.I-10.J0."},
            {"G90G00X10.Y0.Z5.", "G01F100.", "G03", "G04I5.J0.", "G04P500",
             "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{
            "lower case reads as capitals; carried words keep their case",
            {"g90 g00 x10. y0. z5.", "n20 g03 x0. y-10. i-10. j0. f100. m08"},
            {"g90 g00 x10. y0. z5.", "n20G01X-10.0000 Y0.0000 F100. m08", "G01X0.0000 Y-10.0000"}},
        StateCase{"a comment after \";\" goes on the first chord, after one in brackets",
                  {"G90G00X10.Y0.Z5.", "G03X0.Y-10.I-10.J0.F100.(arc) ; finish pass"},
                  {"G90G00X10.Y0.Z5.", "G01X-10.0000 Y0.0000 F100. (arc) ; finish pass",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{"lower case in a comment is no word",
                  {"G90G00X10.Y0.Z5.(x10 roughing)", "G03X0.Y-10.I-10.J0.F100.(r10)"},
                  {"G90G00X10.Y0.Z5.(x10 roughing)", "G01X-10.0000 Y0.0000 F100. (r10)",
                   "G01X0.0000 Y-10.0000"}},
        StateCase{
            "the unit in force, named again",
            {"G21G90G00X10.Y0.Z5.", "G21", "G03X0.Y-10.I-10.J0.F100."},
            {"G21G90G00X10.Y0.Z5.", "G21", "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{
            "the work offset in force, named again",
            {"G90G54G00X10.Y0.Z5.", "G54", "G03X0.Y-10.I-10.J0.F100."},
            {"G90G54G00X10.Y0.Z5.", "G54", "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}},
        StateCase{
            "a data setting moves nothing while G02 is in force",
            {"G90G01X10.Y0.F100.", "G02", "G10L2P1X5.Y5.", "G90G00X10.Y0.", "G03X0.Y-10.I-10.J0."},
            {"G90G01X10.Y0.F100.", "G02", "G10L2P1X5.Y5.", "G90G00X10.Y0.",
             "G01X-10.0000 Y0.0000 F100.", "G01X0.0000 Y-10.0000"}}));

// A program that must not convert, with the place and the wording of its one refusal.
struct RefusedCase {
    const char* what;
    std::vector<std::string> program;
    // Counted from 1. It is the block refused, which need not be the arc: a blank inside a
    // straight move is reported at that move, and a GOTO that would run an earlier arc again is
    // reported at the jump.
    int line;
    // A part of the message, enough to tell one reason from another. Where the start was lost
    // earlier it also names the line that lost it, so a row checks both lines.
    const char* reason;
};

// A fixture of its own because googletest ties each fixture to one parameter type. Two tables are
// instantiated on it: one for starts that are not known, one for arcs that chords could not
// follow.
class Refused : public ::testing::TestWithParam<RefusedCase> {};

// What matters to the user is finding the cause, so the test checks the line and the reason and
// leaves the converted lines alone.
TEST_P(Refused, TheArcIsRefusedWithItsLineAndWhy) {
    const RefusedCase& c = GetParam();
    ConversionReport report;
    // An ordinary fine tolerance, since no chord is compared here and the half turn steps are not
    // needed.
    Convert(c.program, 0.002, &report);
    // Exactly one, even when more arcs or moves follow the refused block, so one cause is not
    // reported again for its consequences. Asserted because the lines below read the first error.
    ASSERT_EQ(report.errorCount, 1);
    EXPECT_EQ(report.errors[0].line, c.line);
    // Searched for within the message, so the text around the part given may change without
    // breaking the row.
    EXPECT_NE(report.errors[0].reason.find(c.reason), std::string::npos) << report.errors[0].reason;
}

INSTANTIATE_TEST_SUITE_P(
    StartNotKnown, Refused,
    ::testing::Values(
        RefusedCase{"a reference return",
                    {"G90G00X10.Y0.Z5.", "G28X0.Y0.", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "start not known after the reference return on line 2"},
        RefusedCase{"G30 without axis words",
                    {"G90G00X10.Y0.Z5.", "G30", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "reference return on line 2"},
        RefusedCase{"a tool change",
                    {"G90G00X10.Y0.Z5.", "T2M06", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "tool change on line 2"},
        RefusedCase{"a helix after a move in machine coordinates",
                    {"G90G00X10.Y0.Z5.", "G53Z0.", "G03X0.Y-10.Z-3.I-10.J0.F100."},
                    3,
                    "move in machine coordinates on line 2"},
        RefusedCase{"a subprogram call",
                    {"G90G00X10.Y0.Z5.", "M98P1000", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "subprogram call on line 2"},
        RefusedCase{"a subprogram after the program's end, called from elsewhere",
                    {"G90G00X10.Y0.Z5.", "M30", "O1000", "G03X0.Y-10.I-10.J0.F100.", "M99"},
                    4,
                    "program end on line 2"},
        RefusedCase{"a subprogram end",
                    {"G90G00X10.Y0.Z5.", "M99", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "subprogram end on line 2"},
        RefusedCase{"a helix from a drilling cycle that returns to a level not known",
                    {"G90G00X10.Y0.Z5.", "G28Z0.", "G98G81X10.Y0.Z-3.R2.F100.", "G80", "G00X10.Y0.",
                     "G03X0.Y-10.Z-3.I-10.J0."},
                    6,
                    "canned cycle on line 3"},
        RefusedCase{"a macro call",
                    {"G90G00X10.Y0.Z5.", "G65P9000X1.", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "macro call on line 2"},
        RefusedCase{"an axis set by a variable",
                    {"G90G00X10.Y0.Z5.", "G01X#1F100.", "G03X0.Y-10.I-10.J0."},
                    3,
                    "position computed by the control on line 2"},
        RefusedCase{"an arc word holding a variable",
                    {"G90G00X10.Y0.Z5.", "G03X#1Y-10.I-10.J0.F100."},
                    2,
                    "only the control computes (X#1)"},
        RefusedCase{"an arc word holding a variable where the table sees no move",
                    {"G90G00X10.Y0.Z5.", "G01F100.", "G02X#1"},
                    3,
                    "only the control computes (X#1)"},
        RefusedCase{"an arc that shares its block with a dwell",
                    {"G90G00X10.Y0.Z5.", "G04P500G03I-10.F100."},
                    2,
                    "G02/G03 share the block with a dwell"},
        RefusedCase{"an arc that shares its block with a coordinate setting",
                    {"G90G00X10.Y0.Z5.", "G92G02X5.Y5.I5."},
                    2,
                    "write them in blocks of their own"},
        RefusedCase{"an arc that shares its block with a drilling cycle",
                    {"G90G00X10.Y0.Z5.", "G83G02Y5.Z5.J5.R2.Q1."},
                    2,
                    "a canned cycle"},
        RefusedCase{"an arc that shares its block with a circle pocket cycle",
                    {"G90G00X10.Y0.Z5.", "G03X10.Y0.Z-3.I-5.G13"},
                    2,
                    "a circle pocket"},
        RefusedCase{"a rotation",
                    {"G90G00X10.Y0.Z5.", "G68X0.Y0.R30.", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "start not known after the change of coordinate system on line 2"},
        RefusedCase{"a local coordinate system",
                    {"G90G00X10.Y0.Z5.", "G52X5.", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "change of coordinate system on line 2"},
        RefusedCase{"another work offset",
                    {"G90G00X10.Y0.Z5.", "G55", "G03X0.Y-10.I-10.J0.F100."},
                    3,
                    "change of coordinate system on line 2"},
        RefusedCase{"an arc that seems to end where it starts, after a new offset",
                    {"G90G00X10.Y0.Z5.", "G54.1P2", "G02X10.Y0.R10.F100."},
                    3,
                    "change of coordinate system on line 2"},
        RefusedCase{"the end of polar coordinates",
                    {"G90G00X10.Y0.Z5.", "G16", "G01X10.Y45.F100.", "G15", "G03X0.Y-10.I-10.J0."},
                    5,
                    "change of coordinate system on line 4"},
        RefusedCase{"an incremental arc in polar coordinates",
                    {"G90G00X10.Y0.Z5.", "G16", "G91G03X0.Y90.R10.F100."},
                    3,
                    "the arc is in polar coordinates (G16 on line 2)"},
        RefusedCase{"a scaled arc from a known start",
                    {"G90G00X10.Y0.Z5.", "G51X0.Y0.P2.", "G00X10.Y0.", "G03X0.Y-10.I-10.J0.F100."},
                    4,
                    "the arc is scaled (G51 on line 2)"},
        RefusedCase{"an arc that shares its block with a rotation",
                    {"G90G00X10.Y0.Z5.", "G68G02X5.Y5.R30."},
                    2,
                    "write them in blocks of their own"},
        RefusedCase{"the first block",
                    {"G02X10.Y0.I5.J0.", "G01X0.Y0."},
                    1,
                    "the first block is an arc whose start is not known"}));

// Chords of these would not move the machine as the block does, on one control or another.
INSTANTIATE_TEST_SUITE_P(
    CannotFollow, Refused,
    ::testing::Values(RefusedCase{"R and I/J/K that disagree",
                                  {"G90G00X10.Y0.Z5.", "G02X-10.Y0.I-10.J0.R12.F100."},
                                  2,
                                  "R and I/J/K put the centre in different places"},
                      RefusedCase{"R beside the offsets of a whole turn, which R cannot make",
                                  {"G90G00X10.Y0.Z5.", "G02X10.Y0.I-10.J0.R10.F100."},
                                  2,
                                  "R and I/J/K put the centre in different places"},
                      RefusedCase{"an involute",
                                  {"G90G00X10.Y0.Z5.", "G02.2X0.Y10.I-10.J0.F100.", "M09"},
                                  2,
                                  "a curve of the control's own (G02.x, G03.x)"},
                      RefusedCase{"another axis that turns along the arc",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.A30.F100."},
                                  2,
                                  "the arc also moves A (A30.)"},
                      RefusedCase{"a number of turns",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.P2F100."},
                                  2,
                                  "P2, which some controls read as a number of turns"},
                      RefusedCase{"inverse time feed",
                                  {"G90G00X10.Y0.Z5.", "G93G01X11.F10.", "G02X0.Y10.I-11.J0.F5."},
                                  3,
                                  "fed in inverse time (G93 on line 2)"},
                      RefusedCase{"a chamfer after the arc",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.,C1.F100.", "G01X0.Y20."},
                                  2,
                                  "the corner after the arc (,C1.)"},
                      RefusedCase{"a corner rounded into the arc",
                                  {"G90G00X0.Y0.Z5.", "G01X10.,R2.F100.", "G03X0.Y10.I-10.J0."},
                                  3,
                                  "its corner into the arc (,R2.)"},
                      RefusedCase{"another unit",
                                  {"G21G90G00X25.4Y0.Z5.", "G20", "G02X0.Y1.I-1.J0.F10."},
                                  3,
                                  "start not known after the change of units on line 2"},
                      RefusedCase{"absolute arc centres",
                                  {"G90G00X10.Y0.Z5.", "G90.1", "G02X0.Y10.I0.J0.F100."},
                                  3,
                                  "the arc's centre is a place (G90.1 on line 2)"},
                      RefusedCase{"a skip move",
                                  {"G90G00X10.Y0.Z5.", "G31X20.F100.", "G03X0.Y10.I-10.J0."},
                                  3,
                                  "start not known after the skip move on line 2"},
                      RefusedCase{"an arc in a loop, which may start elsewhere on the next pass",
                                  {"G90G00X10.Y0.Z5.", "WHILE[#1LT3]DO1", "G91G01X1.F100.",
                                   "G90G03X0.Y10.I-10.J0.", "#1=#1+1", "END1"},
                                  4,
                                  "the program jumps on line 2 (GOTO, WHILE"},
                      RefusedCase{"a jump that may run an arc before it again",
                                  {"N10G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.F100.", "G91G01X1.",
                                   "IF[#1LT3]GOTO10"},
                                  4,
                                  "a jump back would run the arcs before it again"},
                      RefusedCase{"a probe move",
                                  {"G90G00X10.Y0.Z5.", "G38.2X20.F100.", "G03X0.Y10.I-10.J0."},
                                  3,
                                  "start not known after the skip move on line 2"},
                      RefusedCase{"a blank inside an axis word, which hides it from the table",
                                  {"G90G00X10.Y0.Z5.", "G01 X 20. F100.", "G03X0.Y10.I-10.J0."},
                                  2,
                                  "holds X 20. with a blank inside the word"},
                      RefusedCase{"an end point whose number runs on, where controls stop",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.0.I-10.J0.F100."},
                                  2,
                                  "holds Y10.0., which is not a number"},
                      RefusedCase{"a straight move to a sign without digits",
                                  {"G90G00X10.Y0.Z5.", "G01X-F100.", "G03X0.Y10.I-10.J0."},
                                  2,
                                  "holds X-, which is not a number"},
                      RefusedCase{"words after the end of block",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.F100.;M05"},
                                  2,
                                  "words after \";\" (;M05)"},
                      RefusedCase{"a blank inside the arc's G word",
                                  {"G90G01X10.Y0.Z5.F100.", "G 02 X0.Y10.I-10.J0."},
                                  2,
                                  "holds G 02 with a blank inside the word"},
                      RefusedCase{"an end point written twice",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.X1.I-10.J0.F100."},
                                  2,
                                  "writes X twice (the second is X1.)"},
                      RefusedCase{"the end of a subprogram after the arc",
                                  {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.F100.M99"},
                                  2,
                                  "a subprogram call or end (M98, M99)"},
                      RefusedCase{
                          "a subprogram call after an arc while G03 is in force",
                          {"G90G00X10.Y0.Z5.", "G03X0.Y10.I-10.J0.F100.", "X-10.Y0.J-10.M98P100"},
                          3,
                          "a subprogram call or end (M98, M99)"}));

// G02 is set on the second line without axis words and stays in force for the rest. If the mode
// alone decided, each later block with axis words would be taken for an arc, and the last one,
// with both Z and I, looks most like one.
TEST(MachineState, SpecialMovesWhileAnArcIsModalAreCopied) {
    // Their axis words move the tool in rapid or set data: no arc, whatever mode is in force.
    const std::vector<std::string> program = {"G90G01X10.Y0.F100.",
                                              "G02",
                                              "G53Z0.",
                                              "G28X0.",
                                              "G92X5.",
                                              "G04X1.",
                                              "G52X5.",
                                              "G68R30.",
                                              "G51.1X0.",
                                              "G27X0.",
                                              "G31X5.",
                                              "G50.1X0.",
                                              "G10L2P1X3.",
                                              "G53Z5.I-10."};
    ConversionReport report;
    // The output has to equal the input line for line, the bare G02 included.
    EXPECT_EQ(Convert(program, 0.002, &report), program);
    // Several of these blocks leave the position unknown, G28 among them. That is no error by
    // itself; it becomes one only when a later arc needs the position.
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(report.chords.arcs, 0);
}

// In G91 the end and the centre are both given from the start, so the chords can be written as
// increments without knowing where the start lies. The blocks tried here lose the position, and
// before an absolute arc they lead to a refusal; this arc has to convert all the same.
TEST(MachineState, IncrementalArcsConvertWhereverTheMachineStands) {
    for (const char* unknown : {"G28X0.Y0.", "T2M06", "M98P1000", "G53X0.Y0."}) {
        ConversionReport report;
        const auto out = Convert({"G90G00X10.Y0.Z5.", unknown, "G91G03X-10.Y-10.I-10.J0.F100."},
                                 kHalfTurnSteps, &report);
        EXPECT_EQ(report.errorCount, 0) << unknown;
        // Skips the first two lines, which are copies, and compares the chords. The steps X-20 Y0
        // and X10 Y-10 add up to the programmed X-10 Y-10, so the tool ends where the arc would
        // have taken it.
        EXPECT_EQ(
            std::vector<std::string>(out.begin() + 2, out.end()),
            std::vector<std::string>({"G91G01X-20.0000 Y0.0000 F100.", "G01X10.0000 Y-10.0000"}))
            << unknown;
    }
}

TEST(MachineState, AWholeTurnReturnsToAPositionOfMoreDecimalsExactly) {
    // Increments left the tool at X10.123456; the turn names no end point of its own.
    ConversionReport report;
    const auto out =
        Convert({"G90G01X10.Y0.F100.", "G91X0.123456", "G90G03I-10.123456"}, 0.002, &report);
    EXPECT_EQ(report.errorCount, 0);
    // The closing line has to carry six decimals here. With the usual four it would read X10.1235
    // and leave the tool 0.000044 away from the start, an error that incremental moves after it
    // would carry on.
    EXPECT_EQ(out.back(), "G01X10.123456 Y0.000000");
}

// A whole turn at radius 123.4567, whose points seldom fall on round figures. Rounding to four
// decimals can shift a coordinate by 0.00005, half of the finest tolerance tried, so that is where
// the limit is hardest to keep.
TEST(MachineState, TheChordsStayWithinTheToleranceAtFineTolerances) {
    for (const double tolerance : {0.0001, 0.0005, 0.001, 0.0014, 0.002}) {
        ConversionReport report;
        Convert({"G90G01X123.4567Y0.F100.", "G03I-123.4567"}, tolerance, &report);
        // Asserted because the deviation of a refused arc would say nothing about the chords.
        ASSERT_EQ(report.errorCount, 0);
        // Leaves five percent above the tolerance: at 0.0001 the largest deviation accepted is
        // 0.000105.
        EXPECT_LE(report.chords.maxDeviation, 1.05 * tolerance) << tolerance;
        // The lower bound guards against chords much shorter than needed, which would keep the
        // tolerance but swell the program. Deviation grows with the square of the step, so half
        // the tolerance means steps of about 0.7 of the widest allowed. At 0.002 some 550 chords
        // are enough by geometry for this circle; about 780 would already bring the deviation down
        // to this bound.
        EXPECT_GT(report.chords.maxDeviation, 0.5 * tolerance) << tolerance;
    }
}

}  // namespace
