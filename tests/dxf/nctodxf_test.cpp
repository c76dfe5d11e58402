/*
 * Checks the DXF drawing made from an NC program, from the text of single entities up to a
 * complete saved file. Program lines are read into a geometry, a writer turns its rows into a list
 * of entries, and the tests compare that list with entity texts. Those texts are first checked
 * against literal group codes, so later tests can build their expected values with the same static
 * functions. The fixture supplies one-line header and footer templates in a temporary folder,
 * while the last test uses the templates beside the executable.
 */
#include "dxf/Nctodxf.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/Ncgeometry.h"
#include "plane/PlaneMath.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TStringList.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

TStringList ListOf(std::initializer_list<std::string_view> lines) {
    TStringList list;
    for (std::string_view line : lines) {
        list.Add(line);
    }
    return list;
}

// Copies the list into a vector so that gtest can compare whole drawings. An entity stays one
// element although its text holds several lines, so sizes and indexes in the tests count entities,
// not file lines.
std::vector<std::string> EntriesOf(const TStringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) {
        entries.emplace_back(list[i]);
    }
    return entries;
}

// ---- Entity texts ----

TEST(DxfEntityText, MatchesTheFixedGroupLayout) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The comparison is exact, blanks included: LINE writes its layer code with two leading
    // blanks, the other entities with one.
    const Case cases[] = {
        {kNcToDxf::LineText(0, 0, 12.5, -3, 3),
         "  0\nLINE\n  8\nMove\n 10\n0.0000\n 20\n0.0000\n 11\n12.5000\n 21\n-3.0000"},
        {kNcToDxf::ArcText(0, 0, 10, 0, 90, 6),
         "  0\nARC\n 8\nNomal\n 10\n0.0000\n 20\n0.0000\n 40\n10.0000\n 50\n0.0000\n 51\n90.0000"},
        {kNcToDxf::CircleText(20, 30, 5, 8),
         "  0\nCIRCLE\n 8\nCycle\n 10\n20.0000\n 20\n30.0000\n 40\n5.0000"},
        {kNcToDxf::PointText(20, 30, 8), "  0\nPOINT\n 8\nCycle\n 10\n20.0000\n 20\n30.0000"},
        // Rounding to four decimals; a value that rounds to zero loses its sign.
        {kNcToDxf::LineText(0.00004, -0.00004, 123456.78, 1.23456, 1),
         "  0\nLINE\n  8\nCenter\n 10\n0.0000\n 20\n0.0000\n 11\n123456.7800\n 21\n1.2346"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// Only a sweep of plus 360 degrees turns into a circle, here from 10 to 370. Equal angles (10 to
// 10) and a backward turn (370 to 10) remain ARC entities.
TEST(DxfEntityText, ArcOfExactlyOneTurnIsACircle) {
    EXPECT_EQ(kNcToDxf::ArcText(1, 2, 3, 10, 370, 5), kNcToDxf::CircleText(1, 2, 3, 5));
    EXPECT_EQ(
        kNcToDxf::ArcText(1, 2, 3, 10, 10, 5),
        "  0\nARC\n 8\nArc\n 10\n1.0000\n 20\n2.0000\n 40\n3.0000\n 50\n10.0000\n 51\n10.0000");
    EXPECT_EQ(kNcToDxf::ArcText(1, 2, 3, 370, 10, 5).substr(0, 8), "  0\nARC\n");
}

TEST(DxfEntityText, LayerNames) {
    // The position in the list is the layer number, so Move is 3, Nomal is 6 and Cycle is 8.
    // Numbers outside 1 to 8 give Other, which 0, 9 and -1 check on both sides of the range.
    const std::vector<std::string> names = {"Other", "Center", "Circle",       "Move",  "Line",
                                            "Arc",   "Nomal",  "Compensation", "Cycle", "Other"};
    for (int layer = 0; layer < static_cast<int>(names.size()); ++layer) {
        EXPECT_EQ(kNcToDxf::LayerName(layer), names[layer]) << "layer " << layer;
    }
    EXPECT_EQ(kNcToDxf::LayerName(-1), "Other");
}

// ---- Drawings ----

// Draws programs with one-line templates, so that every other entry is the writer's own.
class DxfDrawing : public ::testing::Test {
  protected:
    // One template ends in CR LF and the other in LF; both must load as bare entries without
    // line-end characters. Each test gets its own fixture object, so removing a template in one
    // test does not affect the next.
    DxfDrawing() {
        folder.Write("Hedder.dat", "HEADER\r\n");
        folder.Write("Footer.dat", "FOOTER\n");
    }

    // Resetting first lets one test draw several programs without extents, modes or tool data
    // carrying over. The geometry keeps its state after the call, so a test can still query the
    // rows and extents of the program drawn last.
    std::vector<std::string> Draw(std::initializer_list<std::string_view> program) {
        geometry.Reset();
        geometry.ReadLines(ListOf(program));
        kNcToDxf writer(&geometry, folder.path().string());
        TStringList lines;
        writer.MakeDxf(lines);
        return EntriesOf(lines);
    }

    // The entities after the header and before the two axis lines and the footer.
    std::vector<std::string> Moves(std::initializer_list<std::string_view> program) {
        // The program has to name X or Y: without either there are no axis lines, and the three
        // entries cut from the end would not be there.
        std::vector<std::string> all = Draw(program);
        EXPECT_GE(all.size(), 4u);
        EXPECT_EQ(all.front(), "HEADER");
        EXPECT_EQ(all.back(), "FOOTER");
        return std::vector<std::string>(all.begin() + 1, all.end() - 3);
    }

    TempDir folder;
    kNcGeometry geometry;
};

// The axis lines run from the smallest to the largest programmed coordinate and do not include the
// start at the origin: X10 and X20 give 10 to 20, and the single Y5 gives a line of no length at
// 5.
TEST_F(DxfDrawing, StraightMovesGiveOneLinePerRowFromTheOriginThenTheAxes) {
    const std::vector<std::string> expected = {
        "HEADER",
        kNcToDxf::LineText(0, 0, 10, 5, 3),
        kNcToDxf::LineText(10, 5, 20, 5, 6),
        kNcToDxf::LineText(20, 5, 20, 5, 6),  // a row that only switches the coolant
        kNcToDxf::LineText(10, 0, 20, 0, 1),
        kNcToDxf::LineText(0, 5, 0, 5, 1),
        "FOOTER",
    };
    EXPECT_EQ(Draw({"G00 X10. Y5.", "G01 X20. F100", "M08"}), expected);
}

TEST_F(DxfDrawing, UnsetAxisSpansTheOriginAndTheOtherAxis) {
    struct Case {
        std::initializer_list<std::string_view> program;
        std::string xAxis;
        std::string yAxis;
    };
    // An axis that was never programmed borrows the other one's range, widened to take in zero. X
    // from 10 to 50 gives a Y axis from 0 to 50; Y from -20 to -5 gives an X axis from -20 to 0.
    const Case cases[] = {
        {{"G01 X10.", "X50."},
         kNcToDxf::LineText(10, 0, 50, 0, 1),
         kNcToDxf::LineText(0, 0, 0, 50, 1)},
        {{"G01 Y-20.", "Y-5."},
         kNcToDxf::LineText(-20, 0, 0, 0, 1),
         kNcToDxf::LineText(0, -20, 0, -5, 1)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> drawing = Draw(c.program);
        ASSERT_GE(drawing.size(), 4u);
        EXPECT_EQ(drawing[drawing.size() - 3], c.xAxis);
        EXPECT_EQ(drawing[drawing.size() - 2], c.yAxis);
    }
    // Drawn again because the last case programmed Y. The borrowed range is used for the drawing
    // alone: the geometry still reports the unset marks, with the minimum above the maximum.
    Draw({"G01 X10.", "X50."});
    EXPECT_EQ(geometry.GetMinY(), 9999.0);
    EXPECT_EQ(geometry.GetMaxY(), -9999.0);
}

TEST_F(DxfDrawing, LayerFollowsCompensationCycleAndRapidMode) {
    struct Case {
        std::initializer_list<std::string_view> program;
        std::string lastMove;
    };
    // Rapid mode comes first: G00 gives layer 3 even with G41 or a cycle in force. Otherwise a
    // cycle gives 8, active compensation 7 and a plain feed move 6.
    const Case cases[] = {
        {{"G01 X10."}, kNcToDxf::LineText(0, 0, 10, 0, 6)},
        {{"G41 D1 G01 X10."}, kNcToDxf::LineText(0, 0, 10, 0, 7)},
        {{"G42 G01 X10.", "G40 X20."}, kNcToDxf::LineText(10, 0, 20, 0, 6)},
        {{"G41 G00 X10."}, kNcToDxf::LineText(0, 0, 10, 0, 3)},
        {{"G41 G01 X10.", "G03 X0 Y10. I-10."}, kNcToDxf::ArcText(0, 0, 10, 0, 90, 7)},
        {{"(T1 D=10.)", "G01 G81 X20. Y30. Z-5. R2."}, kNcToDxf::LineText(0, 0, 20, 30, 8)},
        {{"(T1 D=10.)", "G00 G81 X20. Y30. Z-5. R2."}, kNcToDxf::LineText(0, 0, 20, 30, 3)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> moves = Moves(c.program);
        ASSERT_FALSE(moves.empty());
        // The last entry is compared because a cycle row writes its hole mark before its move, and
        // a comment row adds a line of its own.
        EXPECT_EQ(moves.back(), c.lastMove) << *c.program.begin();
    }
}

TEST_F(DxfDrawing, ArcsBecomeCounterClockwiseArcsOrCircles) {
    struct Case {
        std::initializer_list<std::string_view> program;
        std::string arc;
    };
    // In the first case the arc starts at X10 Y0 and I-10 puts the centre at the origin, so the
    // radius is 10 and the angles run from 0 to 90. DXF arcs always run counter-clockwise, which
    // is why a G02 arc has to exchange its start and end angles.
    const Case cases[] = {
        {{"G00 X10.", "G03 X0 Y10. I-10. J0"},
         "  0\nARC\n 8\nNomal\n 10\n0.0000\n 20\n0.0000\n 40\n10.0000\n 50\n0.0000\n 51\n90.0000"},
        // Clockwise: the same points swapped.
        {{"G00 X10.", "G02 X0 Y10. I-10. J0"},
         "  0\nARC\n 8\nNomal\n 10\n0.0000\n 20\n0.0000\n 40\n10.0000\n 50\n90.0000\n 51\n0.0000"},
        // A start at -90 degrees is written as 270.
        {{"G00 Y-10.", "G03 X10. Y0 I0 J10."}, kNcToDxf::ArcText(0, 0, 10, 270, 0, 6)},
        {{"G00 X5. Y-5.", "G02 X-5. Y-5. I-5. J5."},
         kNcToDxf::ArcText(0, 0, Hypot(5, 5), 225, 315, 6)},
        // Back at the start point: a full circle.
        {{"G00 X10.", "G02 I-10."}, kNcToDxf::CircleText(0, 0, 10, 6)},
        {{"G00 X10.", "G03 X10. Y0 I-10. J0"}, kNcToDxf::CircleText(0, 0, 10, 6)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> moves = Moves(c.program);
        // One entry is the positioning row and the other the arc. The size is asserted, not just
        // expected, because the next line indexes the second entry.
        ASSERT_EQ(moves.size(), 2u) << *(c.program.begin() + 1);
        EXPECT_EQ(moves[1], c.arc) << *(c.program.begin() + 1);
    }
}

TEST_F(DxfDrawing, ArcsOutsideTheXyPlaneOrWithoutCentreAreDrawnAsLines) {
    struct Case {
        std::initializer_list<std::string_view> program;
        std::string line;
    };
    // The drawing is the XY view, so a G18 or G19 arc appears as the straight line between its end
    // points: X0 to X10 in the first case, Y0 to Y10 in the second.
    const Case cases[] = {
        {{"G00 X0 Y0 Z0", "G18 G02 X10. Z0 I5. K0"}, kNcToDxf::LineText(0, 0, 10, 0, 6)},
        {{"G00 X0 Y0 Z0", "G19 G03 Y10. Z0 J5. K0"}, kNcToDxf::LineText(0, 0, 0, 10, 6)},
        // No centre offsets and no R word: radius 0.
        {{"G00 X10.", "G02 X20."}, kNcToDxf::LineText(10, 0, 20, 0, 6)},
        // A modal arc row without offsets that does not move.
        {{"G00 X10.", "G41 G02 F100"}, kNcToDxf::LineText(10, 0, 10, 0, 7)},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> moves = Moves(c.program);
        ASSERT_EQ(moves.size(), 2u) << *(c.program.begin() + 1);
        EXPECT_EQ(moves[1], c.line) << *(c.program.begin() + 1);
    }
}

TEST_F(DxfDrawing, CycleRowsAreMarkedWithTheToolCircleOrAPoint) {
    // The diameter of 10 gives a circle of radius 5, written before the move that reaches the
    // hole. X40. repeats the modal cycle and gets its own mark, while the comment row and G80 add
    // only lines of no length.
    const std::vector<std::string> withDiameter = {
        kNcToDxf::LineText(0, 0, 0, 0, 3),     kNcToDxf::CircleText(20, 30, 5, 8),
        kNcToDxf::LineText(0, 0, 20, 30, 3),   kNcToDxf::CircleText(40, 30, 5, 8),
        kNcToDxf::LineText(20, 30, 40, 30, 3), kNcToDxf::LineText(40, 30, 40, 30, 3),
    };
    EXPECT_EQ(Moves({"(T1 D=10.)", "G81 X20. Y30. Z-5. R2.", "X40.", "G80"}), withDiameter);

    const std::vector<std::string> withoutDiameter = {
        kNcToDxf::PointText(20, 30, 8),
        kNcToDxf::LineText(0, 0, 20, 30, 3),
    };
    EXPECT_EQ(Moves({"G81 X20. Y30. Z-5. R2."}), withoutDiameter);
    // Row 1 is the first block read. The value -999 means no diameter is known, which also shows
    // that the 10 from the program drawn before was cleared by the reset.
    EXPECT_EQ(geometry.GetToolDiameter(1), -999.0);

    // A diameter of zero has no circle to show either.
    const std::vector<std::string> zeroDiameter = {
        kNcToDxf::LineText(0, 0, 0, 0, 3),
        kNcToDxf::PointText(20, 30, 8),
        kNcToDxf::LineText(0, 0, 20, 30, 3),
    };
    EXPECT_EQ(Moves({"(T1 D=0.)", "G81 X20. Y30. Z-5. R2."}), zeroDiameter);
    EXPECT_EQ(geometry.GetToolDiameter(2), 0.0);
}

TEST_F(DxfDrawing, ProgramWithoutXOrYIsAnEmptyButCompleteDrawing) {
    const std::vector<std::string> expected = {"HEADER", "FOOTER"};
    EXPECT_EQ(Draw({"M03 S1000", "G01 Z-5. F100", "G02 I5."}), expected);
    EXPECT_EQ(Draw({}), expected);
}

TEST_F(DxfDrawing, MissingHeaderIsAFileErrorNamingItsPath) {
    std::filesystem::remove(folder / "Hedder.dat");
    geometry.ReadLines(ListOf({"G01 X10."}));
    kNcToDxf writer(&geometry, folder.path().string());
    TStringList lines;
    try {
        writer.MakeDxf(lines);
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        // The error has to carry the full path both as a value and in its message, so that a user
        // can see which template is absent.
        EXPECT_EQ(error.path().string(), folder / "Hedder.dat");
        EXPECT_NE(std::string(error.what()).find(folder / "Hedder.dat"), std::string::npos);
    }
}

TEST_F(DxfDrawing, MissingFooterIsLeftOut) {
    std::filesystem::remove(folder / "Footer.dat");
    const std::vector<std::string> drawing = Draw({"G01 X10."});
    ASSERT_EQ(drawing.size(), 4u);
    EXPECT_EQ(drawing[1], kNcToDxf::LineText(0, 0, 10, 0, 6));
    EXPECT_EQ(drawing.back(), kNcToDxf::LineText(0, 0, 0, 10, 1)) << "the Y axis ends it";
}

// The list passed in is replaced, not extended: "stale" disappears, and the second call does not
// add to the first. Five entries are the header, one move, two axes and the footer; the other
// geometry has two moves and so gives six. The template folder may end in a slash.
TEST_F(DxfDrawing, EveryCallStartsAgainWithTheHeaderAndFollowsSetGeometry) {
    geometry.ReadLines(ListOf({"G01 X10."}));
    kNcGeometry other;
    other.ReadLines(ListOf({"G00 Y7.", "G01 X3."}));
    kNcToDxf writer(&geometry, folder.path().string() + "/");
    TStringList lines = ListOf({"stale"});
    writer.MakeDxf(lines);
    EXPECT_EQ(lines.Count(), 5);
    writer.SetGeometry(&other);
    writer.MakeDxf(lines);
    ASSERT_EQ(lines.Count(), 6);
    EXPECT_EQ(lines[0], "HEADER");
    EXPECT_EQ(lines[2], kNcToDxf::LineText(0, 7, 3, 7, 6));
}

TEST_F(DxfDrawing, SavedDrawingHasCrLfBetweenEntitiesAndLfInside) {
    geometry.ReadLines(ListOf({"G00 X1."}));
    TStringList lines;
    kNcToDxf(&geometry, folder.path().string()).MakeDxf(lines);
    const std::string file = folder / "out.dxf";
    lines.SaveToFile(file);
    const std::string line =
        "  0\nLINE\n  8\nMove\n 10\n0.0000\n 20\n0.0000\n 11\n1.0000\n 21\n0.0000";
    // The LF characters inside an entity are part of its entry and are saved unchanged, while
    // saving ends each entry with CR LF. The footer line therefore ends in CR LF although its
    // template has only LF.
    EXPECT_EQ(TempDir::Read(file), "HEADER\r\n" + line + "\r\n" +
                                       kNcToDxf::LineText(1, 0, 1, 0, 1) + "\r\n" +
                                       kNcToDxf::LineText(0, 0, 0, 1, 1) + "\r\nFOOTER\r\n");
}

// ---- The templates shipped beside the program ----

TEST(DxfTemplates, AreFoundBesideTheProgramAndFrameTheEntities) {
    kNcGeometry geometry;
    geometry.ReadLines(ListOf({"G01 X10."}));
    const kNcToDxf writer(&geometry);
    EXPECT_EQ(writer.GetHeaderPath(), ExeFolder() + "TempFile/Hedder.dat");
    EXPECT_EQ(writer.GetFooterPath(), ExeFolder() + "TempFile/Footer.dat");

    TStringList header;
    header.LoadFromFile(writer.GetHeaderPath());
    TStringList lines;
    writer.MakeDxf(lines);
    // Three entries are the single move and the two axis lines; the other four are the footer
    // lines compared at the end.
    ASSERT_EQ(lines.Count(), header.Count() + 3 + 4);
    EXPECT_EQ(lines[0], "  0");
    EXPECT_EQ(lines[1], "SECTION");
    // The header must end by opening the ENTITIES section, because the first entity follows it
    // directly.
    EXPECT_EQ(lines[header.Count() - 1], "ENTITIES");
    EXPECT_EQ(lines[header.Count()], kNcToDxf::LineText(0, 0, 10, 0, 6));
    const std::vector<std::string> footer = {"  0", "ENDSEC", "  0", "EOF"};
    const std::vector<std::string> all = EntriesOf(lines);
    EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()), footer);
}

}  // namespace
