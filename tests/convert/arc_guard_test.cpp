// The last check on a written program: read as a control might, no block moves on an arc.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "convert/ArcGuard.h"

using namespace chordmill;

namespace {

struct GuardCase {
    std::vector<std::string> program;
    int firing;  // the 0-based line the guard fires on, -1 for none
    GuardReason reason = GuardReason::MovesOnArc;
    const char* word = "";
};

// The first line the guard fires on, and its finding.
int FirstFiring(const std::vector<std::string>& program, std::optional<GuardFinding>& finding) {
    ArcGuard guard;
    for (std::size_t line = 0; line < program.size(); ++line) {
        finding = guard.Check(program[line]);
        if (finding) {
            return static_cast<int>(line);
        }
    }
    return -1;
}

TEST(ArcGuard, FiresOnEveryBlockThatCouldMoveOnACircle) {
    const std::vector<GuardCase> cases = {
        // Chords, copied blocks and the usual modes pass.
        {{"G90G17G00X10.Y0.Z5.", "G01X9.9920 Y0.3999 F500.", "G01X0.0000 Y10.0000", "M30"}, -1},
        {{"G02", "G01 X10.", "G00 Y5."}, -1},
        {{"G81 X1. Y1. Z-2. R1.", "X2. Y2.", "G80", "G00 Z5."}, -1},
        {{"G02", "G04 X1.", "G28 G91 Z0.", "G92 X0.", "G10 L2 P1 X5.", "G53 Z0."}, -1},
        {{"#1 = SIN[30] * #2 + 1", "IF [#1 GT 2] GOTO 10", "WHILE [#1 LT 3] DO 1", "END 1"}, -1},
        {{"(G02 X10. in a comment)", "G01 X1. ; finish pass", "G01 X2. ;"}, -1},
        {{"G02", "F100. S1200 M03 T1 H1 D1 N10"}, -1},
        // Arcs in any case and spacing, in mode or written.
        {{"G03X0.Y10.I-10.J0."}, 0, GuardReason::MovesOnArc, "X0."},
        {{"g3 x0 y10 r10"}, 0, GuardReason::MovesOnArc, "x0"},
        {{"G 0 2 X1."}, 0, GuardReason::MovesOnArc, "X1."},
        {{"G02", "M08", "Y5."}, 2, GuardReason::MovesOnArc, "Y5."},
        {{"G02.2 X1. Y2."}, 0, GuardReason::MovesOnArc, "X1."},
        // Values it cannot read.
        {{"G03 X [ - #9 / 2 ] Y0."}, 0, GuardReason::MovesOnArc, "X [ - #9 / 2 ]"},
        {{"G03 I0. J#16"}, 0, GuardReason::MovesOnArc, "J#16"},
        {{"G2 X=XD Z=ZD"}, 0, GuardReason::MovesOnArc, "X=XD"},
        {{"G#1 X10."}, 0, GuardReason::MovesOnArc, "X10."},
        {{"G02", "@5"}, 1, GuardReason::MovesOnArc, "@"},
        // A ";" that a control may end the block at, with words after it.
        {{"G01 X1. ; G02 X5. Y5. R5."}, 0, GuardReason::MovesOnArc, "X1."},
        // Circles of their own.
        {{"G13 I5. D1 F100."}, 0, GuardReason::CirclePocket, "G13"},
        {{"G01 X1.", "CR=5"}, 1, GuardReason::OtherDialect, "CR"},
        {{"CIP X10. Y5. I1=2 J1=3"}, 0, GuardReason::OtherDialect, "CIP"},
        {{"7 C X+0 Y+10 DR+"}, 0, GuardReason::OtherDialect, "C "},
        {{"POCKET4(10,0,2)"}, 0, GuardReason::OtherDialect, "POCKET"},
        // Calls while an arc mode is in force.
        {{"G02", "M98 P100"}, 1, GuardReason::CallInArcMode, "M98"},
        {{"G03", "G65 P9010 A1."}, 1, GuardReason::CallInArcMode, "G65"},
    };
    for (const GuardCase& c : cases) {
        std::optional<GuardFinding> finding;
        EXPECT_EQ(FirstFiring(c.program, finding), c.firing) << c.program.back();
        if (finding && c.firing >= 0) {
            EXPECT_EQ(finding->reason, c.reason) << c.program.back();
            EXPECT_EQ(finding->word, c.word) << c.program.back();
        }
    }
}

TEST(ArcGuard, ChordLinesEndTheArcModeOfTheBlockTheyReplace) {
    ArcGuard guard;
    EXPECT_FALSE(guard.Check("G02"));
    guard.NoteLinearMove();
    EXPECT_FALSE(guard.Check("X1. Y2."));
}

TEST(ArcGuard, ChordLinesEndACannedCycleToo) {
    ArcGuard guard;
    EXPECT_FALSE(guard.Check("G81 X5. Z-1. R1."));
    guard.NoteLinearMove();
    EXPECT_TRUE(guard.Check("G#1 X5."));
}

}  // namespace
