#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/ArcGuard.h"
#include "convert/ArcReport.h"
#include "convert/ArcSelection.h"
#include "convert/KeptArcLines.h"
#include "support/MotionCheck.h"
#include "support/TempDir.h"

using namespace chordmill;

// Which arcs become chords (--convert, --keep), and what becomes of the arcs that stay.

namespace {

ArcSelection Selection(const std::string& convert, const std::string& keep) {
    ArcSelection selection;
    std::string error;
    EXPECT_TRUE(ArcKinds::Parse(convert, selection.convert, error)) << error;
    EXPECT_TRUE(ArcKinds::Parse(keep, selection.keep, error)) << error;
    return selection;
}

class Records : public ArcRecorder {
  public:
    void Note(const ArcRecord& record) override { all.push_back(record); }
    std::vector<int> RowsOf(ArcAction action) const {
        std::vector<int> rows;
        for (const ArcRecord& record : all) {
            if (record.action == action) {
                rows.push_back(record.line);
            }
        }
        return rows;
    }
    std::vector<int> KeptRows() const { return RowsOf(ArcAction::Kept); }
    std::vector<int> RewrittenRows() const { return RowsOf(ArcAction::Rewritten); }
    std::vector<ArcRecord> all;
};

struct ChosenRun {
    ConversionReport report;
    TStringList converted;
    std::vector<int> firstLines;
    Records records;
};

std::unique_ptr<ChosenRun> ConvertChosen(const std::vector<std::string>& program,
                                         const ArcSelection& selection, double tolerance = 0.002) {
    auto run = std::make_unique<ChosenRun>();
    const auto geometry = Interpret(program);
    StringListSink sink(run->converted);
    ArcChoice choice;
    choice.selection = selection;
    choice.recorder = &run->records;
    ConvertBlocks(*geometry, tolerance, {}, sink, run->report, choice, &run->firstLines);
    return run;
}

std::vector<std::string> LinesOf(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.Strings(i));
    }
    return lines;
}

// The run converted without errors, moves as the program and keeps arcs only where recorded.
void ExpectSound(const std::vector<std::string>& program, const ChosenRun& run) {
    ASSERT_EQ(run.report.errorCount, 0)
        << run.report.errors[0].line << ": " << run.report.errors[0].reason;
    EXPECT_EQ(CheckConvertedMotion(ToLines(program), run.converted, run.firstLines,
                                   run.records.KeptRows(), run.records.RewrittenRows()),
              "");
}

TEST(ArcKinds, ReadsEveryKindAndRefusesWhatIsNone) {
    struct Case {
        const char* text;
        bool valid;
        const char* named;  // in the error
    };
    const Case cases[] = {
        {"all", true, ""},
        {"none", true, ""},
        {"xy,zx,yz,helix,full,over180,r,comp", true, ""},
        {"radius-below:0.5,radius-above:100", true, ""},
        {"xz", false, "\"xz\" is no kind of arc"},
        {"XY", false, "\"XY\""},
        {"", false, "no kind of arc given"},
        {"xy,", false, "\"\" is no kind"},
        {"radius-below:", false, "needs a radius above 0"},
        {"radius-below:-1", false, "needs a radius above 0"},
        {"radius-above:1e3", false, "needs a radius above 0"},
        {"radius-below:1,radius-below:2", false, "\"radius-below\" is given twice"},
        {"none,xy", false, "\"none\" cannot stand beside other kinds"},
    };
    for (const Case& c : cases) {
        ArcKinds kinds;
        std::string error;
        EXPECT_EQ(ArcKinds::Parse(c.text, kinds, error), c.valid) << c.text;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.text << ": " << error;
    }
}

TEST(ArcKinds, MatchArcsByWhatTheyAre) {
    ArcFacts xyQuarter;
    xyQuarter.radius = 10;
    ArcFacts zxHelix = xyQuarter;
    zxHelix.plane = Plane::ZX;
    zxHelix.helix = true;
    ArcFacts fullR = xyQuarter;
    fullR.full = true;
    fullR.over180 = true;
    fullR.rForm = true;
    fullR.radius = 0.4;
    ArcFacts compensated = xyQuarter;
    compensated.comp = true;
    compensated.radius = 250;
    struct Case {
        const char* kinds;
        const ArcFacts& facts;
        bool matches;
    };
    const Case cases[] = {
        {"all", xyQuarter, true},
        {"none", xyQuarter, false},
        {"xy", xyQuarter, true},
        {"zx,yz", xyQuarter, false},
        {"zx", zxHelix, true},
        {"helix", zxHelix, true},
        {"helix", xyQuarter, false},
        {"full", fullR, true},
        {"over180", fullR, true},
        {"over180", xyQuarter, false},
        {"r", fullR, true},
        {"r", xyQuarter, false},
        {"comp", compensated, true},
        {"comp", xyQuarter, false},
        {"radius-below:0.5", fullR, true},
        {"radius-below:0.4", fullR, false},
        {"radius-above:200", compensated, true},
        {"radius-above:200", xyQuarter, false},
    };
    for (const Case& c : cases) {
        ArcKinds kinds;
        std::string error;
        ASSERT_TRUE(ArcKinds::Parse(c.kinds, kinds, error)) << error;
        EXPECT_EQ(kinds.Matches(c.facts), c.matches) << c.kinds;
    }
}

TEST(ArcSelection, DecidesWithoutPositionsOnlyWhereThePositionsDoNotMatter) {
    ArcFacts unknown;
    unknown.positionsUnknown = true;  // an XY arc after a reference return
    unknown.helix = true;             // as the table has it, which cannot be trusted
    EXPECT_EQ(Selection("all", "none").Converts(unknown), true);
    EXPECT_EQ(Selection("all", "xy").Converts(unknown), false);
    EXPECT_EQ(Selection("all", "xy,helix").Converts(unknown), false);
    EXPECT_EQ(Selection("zx", "helix").Converts(unknown), false);
    EXPECT_EQ(Selection("all", "helix").Converts(unknown), std::nullopt);
    EXPECT_EQ(Selection("radius-below:1", "none").Converts(unknown), std::nullopt);
    EXPECT_EQ(Selection("xy", "radius-above:9").Converts(unknown), std::nullopt);
}

// An arc in another plane becomes chords while the arc of the plane the control takes stays.
TEST(ChosenArcs, AZxArcIsConvertedBesideAKeptXyArc) {
    const std::vector<std::string> program = {
        "G90G17G00X10.Y0.Z0.",     "G01X10.Y0.F300",  "N10G03X0.Y10.I-10.J0.",
        "G18G02X-10.Z10.I-10.K0.", "G17G01X-10.Y20.",
    };
    const auto run = ConvertChosen(program, Selection("all", "xy"), 2.0);
    ExpectSound(program, *run);
    // A step of 73.7 degrees: one point at 73.7 degrees round the centre (X-10 Z0), clockwise
    // from the start at 0 degrees seen in Z-X, and the closing line.
    EXPECT_EQ(LinesOf(run->converted), (std::vector<std::string>{
                                           "G90G17G00X10.Y0.Z0.",
                                           "G01X10.Y0.F300",
                                           "N10G03X0.Y10.I-10.J0.",
                                           "G18G01X-7.2000 Z9.6000 F300",
                                           "G01X-10.0000 Z10.0000",
                                           "G17G01X-10.Y20.",
                                       }));
    EXPECT_EQ(run->report.arcs.kept, 1);
    EXPECT_EQ(run->report.chords.arcs, 1);
}

// Each row tells what became of one arc block, where its lines are and how many there are.
TEST(ChosenArcs, EveryArcBlockIsRecordedOnceInOrder) {
    const std::vector<std::string> program = {
        "G90G17G00X10.Y0.Z0.", "G01F300",        "G03X0.Y10.R10.",
        "G03X-10.Y0.I0.J-10.", "G02X0.Y10.R10.", "G01X0.Y20.",
    };
    const auto run = ConvertChosen(program, Selection("all", "r"), 0.002);
    ExpectSound(program, *run);
    const std::vector<ArcRecord>& rows = run->records.all;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[0].action, ArcAction::Kept);
    EXPECT_EQ(rows[0].firstOutputLine, 3);
    EXPECT_EQ(rows[0].lastOutputLine, 3);
    EXPECT_EQ(rows[0].pieces, 1);
    EXPECT_FALSE(rows[0].maxDeviation.has_value());
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[1].action, ArcAction::Converted);
    EXPECT_EQ(rows[1].firstOutputLine, 4);
    EXPECT_EQ(rows[1].pieces, run->firstLines[5] - run->firstLines[4]);
    EXPECT_EQ(rows[1].lastOutputLine, run->firstLines[5]);
    ASSERT_TRUE(rows[1].sweep && rows[1].radius && rows[1].maxDeviation);
    EXPECT_NEAR(*rows[1].sweep, 90, 1e-9);
    EXPECT_NEAR(*rows[1].radius, 10, 1e-9);
    EXPECT_GT(*rows[1].maxDeviation, 0.0015);
    EXPECT_LE(*rows[1].maxDeviation, run->report.chords.maxDeviation);
    EXPECT_EQ(rows[2].line, 5);
    EXPECT_EQ(rows[2].firstOutputLine, rows[1].lastOutputLine + 1);
    EXPECT_NEAR(*rows[2].sweep, -90, 1e-9);
    EXPECT_EQ(run->report.arcs.kept, 2);
    EXPECT_EQ(run->report.chords.arcs, 1);
}

// After chords the converted program is in G01: an arc that leans on the G02/G03 of the block
// before it can be kept only where that block was kept too.
TEST(ChosenArcs, ModalArcsFollowTheArcBeforeThemOrAreRefused) {
    struct Case {
        const char* keep;
        std::vector<std::string> program;
        const char* refusal;  // empty when the run is sound
    };
    const Case cases[] = {
        {"r",
         {"G90G17G00X10.Y0.Z0.", "G01F300", "G03X0.Y10.I-10.J0.", "X-10.Y0.R10.", "M30"},
         "no G02/G03 of its own"},
        {"r", {"G90G17G00X10.Y0.Z0.", "G01F300", "G03X0.Y10.R10.", "X-10.Y0.R10.", "M30"}, ""},
        {"r", {"G90G17G00X10.Y0.Z0.", "G01F300", "G03X0.Y10.R10.", "X-10.Y0.I0.J-10.", "M30"}, ""},
        {"xy",
         {"G90G17G00X10.Y0.Z0.", "G01F300", "G03X0.Y10.I-10.J0.", "Z-1.", "M30"},
         "the arc has no centre"},
        {"xy",
         {"G90G17G00X10.Y0.Z0.", "G01F300", "G03X0.Y10.I-10.J0.", "X-10.Y0.I0.J-10.", "M30"},
         ""},
    };
    for (const Case& c : cases) {
        const auto run = ConvertChosen(c.program, Selection("all", c.keep));
        if (*c.refusal == '\0') {
            ExpectSound(c.program, *run);
            continue;
        }
        ASSERT_EQ(run->report.errorCount, 1) << c.program[3];
        EXPECT_EQ(run->report.errors[0].line, 4);
        EXPECT_NE(run->report.errors[0].reason.find(c.refusal), std::string::npos)
            << run->report.errors[0].reason;
    }
}

TEST(ChosenArcs, KeptArcsAreCopiedAsTheControlRunsThem) {
    // Block delete, sequence numbers, comments and stops stay where they stand.
    const std::vector<std::string> program = {
        "G90G17G00X10.Y0.Z0.",
        "G01F300",
        "/N20 G03 X0. Y10. I-10. J0. M01 (QUARTER)",
        "G91G02X-10.Y-10.Z-2.I0.J-10.;helix",
        "G90G01X0.Y20.",
    };
    const auto run = ConvertChosen(program, Selection("none", "none"));
    ExpectSound(program, *run);
    EXPECT_EQ(LinesOf(run->converted), program);
    EXPECT_EQ(run->report.arcs.kept, 2);

    // An arc kept after a reference return: the control knows where it starts.
    const std::vector<std::string> afterReturn = {"G90G17G00X10.Y0.Z5.", "G91G28X0Y0",
                                                  "G90G02X0.Y10.R5.F100", "M30"};
    const auto kept = ConvertChosen(afterReturn, Selection("all", "xy"));
    ExpectSound(afterReturn, *kept);
    EXPECT_EQ(LinesOf(kept->converted), afterReturn);
    ASSERT_EQ(kept->records.all.size(), 1u);
    EXPECT_FALSE(kept->records.all[0].radius.has_value()) << "not known without its start";

    // An R the control computes: an R arc all the same, which the control runs as written.
    const std::vector<std::string> computed = {"G90G17G00X10.Y0.Z5.", "#1=5.", "G02X0.Y10.R#1F100",
                                               "M30"};
    const auto keptR = ConvertChosen(computed, Selection("all", "r"));
    ExpectSound(computed, *keptR);
    EXPECT_EQ(LinesOf(keptR->converted), computed);
}

TEST(ChosenArcs, ArcsThatCannotBeChosenOrKeptSoundlyAreRefused) {
    struct Case {
        const char* convert;
        const char* keep;
        std::vector<std::string> program;
        const char* refusal;
    };
    const Case cases[] = {
        // Its start is not known, so its radius cannot be.
        {"all",
         "radius-below:6",
         {"G90G17G00X10.Y0.Z5.", "G91G28X0Y0", "G90G02X0.Y10.R5.F100", "M30"},
         "start is not known after the reference return on line 2"},
        {"all",
         "helix",
         {"G90G17G00X10.Y0.Z5.", "#1=0.", "G03X#1Y10.I-10.J0.F100", "M30"},
         "a value that only the control computes (X#1), so whether --convert or --keep takes "
         "it by helix"},
        // Converted, its value is the control's to compute.
        {"r",
         "none",
         {"G90G17G00X10.Y0.Z5.", "#1=5.", "G02X0.Y10.R#1F100", "M30"},
         "the arc uses a value that only the control computes (R#1): write it as a number"},
        // Kept, the control would stop on it as on the original.
        {"none",
         "none",
         {"G90G17G00X10.Y0.Z5.", "G01F100", "G02X30.Y0.R5.", "M30"},
         "R5 cannot reach an end point 20 away"},
    };
    for (const Case& c : cases) {
        const auto run = ConvertChosen(c.program, Selection(c.convert, c.keep));
        ASSERT_EQ(run->report.errorCount, 1) << c.refusal;
        EXPECT_EQ(run->report.errors[0].line, 3);
        EXPECT_NE(run->report.errors[0].reason.find(c.refusal), std::string::npos)
            << run->report.errors[0].reason;
    }
}

TEST(ArcGuardOnKeptArcs, AllowsTheArcAndFollowsItsMode) {
    ArcGuard guard;
    EXPECT_TRUE(guard.Check("G02X1.Y1.I1.J0.").has_value());
    ArcGuard kept;
    EXPECT_FALSE(kept.CheckKeptArc("G02X1.Y1.I1.J0.").has_value());
    // The kept arc leaves the program in G02: a bare move after it is an arc.
    EXPECT_TRUE(kept.Check("X2.Y2.").has_value());
    EXPECT_FALSE(kept.Check("G01X2.Y2.").has_value());
    // Only its own arc move is allowed: a pocket cycle in the same block is not.
    ArcGuard pocket;
    EXPECT_TRUE(pocket.CheckKeptArc("G02X1.Y1.I1.J0.G12I5.").has_value());
}

TEST(KeptArcLines, AllowsEachKeptLineOnceAndNoOther) {
    KeptArcLines kept;
    kept.Note(3);
    kept.Note(9);
    std::vector<long long> allowed;
    for (long long line = 1; line <= 12; ++line) {
        if (kept.Take(line)) {
            allowed.push_back(line);
        }
    }
    EXPECT_EQ(allowed, (std::vector<long long>{3, 9}));
    kept.Note(14);
    EXPECT_FALSE(kept.Take(13));
    EXPECT_TRUE(kept.Take(14));
    EXPECT_FALSE(kept.Take(15));
}

TEST(ArcReportRows, NameEveryColumn) {
    ArcRecord converted;
    converted.line = 12;
    converted.plane = Plane::ZX;
    converted.radius = 5;
    converted.sweep = -270;
    converted.helix = true;
    converted.firstOutputLine = 14;
    converted.lastOutputLine = 80;
    converted.pieces = 67;
    converted.maxDeviation = 0.0019987;
    EXPECT_EQ(ArcReportCsvRow(converted), "12,zx,5.0000,-270.000,true,converted,14,80,67,0.001999");
    ArcRecord kept;
    kept.line = 3;
    kept.action = ArcAction::Kept;
    kept.firstOutputLine = kept.lastOutputLine = 3;
    kept.pieces = 1;
    EXPECT_EQ(ArcReportCsvRow(kept), "3,xy,,,false,kept,3,3,1,");
    EXPECT_EQ(ArcReportJsonObject(kept),
              "{\"line\": 3, \"plane\": \"xy\", \"radius\": null, \"sweep_deg\": null, \"helix\": "
              "false, \"action\": \"kept\", \"first_output_line\": 3, \"last_output_line\": 3, "
              "\"pieces\": 1, \"max_deviation\": null}");
}

// The window keeps its records packed: saved, they make the file a report noted directly makes.
TEST(ArcReportRows, KeptInTheWindowTheySaveAsNoted) {
    std::vector<ArcRecord> records(4);
    records[0] = {12, Plane::ZX, 5.0, -270.0, true, ArcAction::Converted, 14, 80, 67, 0.0019987};
    records[1] = {3, Plane::XY, {}, {}, false, ArcAction::Kept, 3, 3, 1, {}};
    records[2] = {2'000'000'000,        Plane::YZ,     0.1,           {}, false,
                  ArcAction::Rewritten, 5'000'000'000, 5'000'000'003, 4,  0.0};
    records[3] = {7, Plane::XY, {}, 90.0, true, ArcAction::Converted, 9, 9, 1, 0.0};
    const TempDir folder;
    for (const char* name : {"report.csv", "report.json"}) {
        ArcReportFile direct(folder / (std::string("direct-") + name));
        ArcRecordList kept;
        for (const ArcRecord& record : records) {
            direct.Note(record);
            kept.Note(record);
        }
        direct.Commit();
        kept.Save(folder / name);
        const std::string saved = TempDir::Read(folder / name);
        EXPECT_EQ(saved, TempDir::Read(folder / (std::string("direct-") + name))) << name;
        EXPECT_NE(saved.find("2000000000"), std::string::npos) << saved;
    }
    const std::string csv = TempDir::Read(folder / "report.csv");
    for (const ArcRecord& record : records) {
        EXPECT_NE(csv.find(ArcReportCsvRow(record)), std::string::npos) << csv;
    }
}

}  // namespace

namespace {

std::unique_ptr<ChosenRun> Rewrite(const std::vector<std::string>& program, const char* forms,
                                   const char* convert = "none") {
    ArcChoice choice;
    choice.selection = Selection(convert, "none");
    std::string error;
    EXPECT_TRUE(RewriteForms::Parse(forms, choice.rewrite, error)) << error;
    auto run = std::make_unique<ChosenRun>();
    const auto geometry = Interpret(program);
    StringListSink sink(run->converted);
    choice.recorder = &run->records;
    ConvertBlocks(*geometry, 0.002, {}, sink, run->report, choice, &run->firstLines);
    return run;
}

// Each form on an arc of its own, with the text the control gets: the pieces lie on the arc,
// new points with four decimals, the end with the block's own, centre words from each piece's
// printed start; the first piece carries the block's words, the last its stops.
TEST(RewrittenArcs, EachFormWritesThePiecesAControlTakes) {
    struct Case {
        const char* forms;
        std::vector<std::string> program;  // the arc is its third line
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        // An R arc of 270 degrees (R negative: the long way) in two pieces of 135.
        {"ijk,half",
         {"G90G17G00X10.Y0.", "G01F300", "N10G03X0.Y-10.R-10.M08(A)"},
         {"N10G03X-7.0711 Y7.0711 I-10.0000 J0.0000 F300 M08 (A)",
          "G03X0.0000 Y-10.0000 I7.0711 J-7.0711"}},
        // ijk alone: the same arc, one block with its centre words.
        {"ijk",
         {"G90G17G00X10.Y0.", "G01F300", "G02X0.Y-10.R10."},
         {"G02X0.0000 Y-10.0000 I-10.0000 J0.0000 F300"}},
        // A whole circle from the top, a piece for each quadrant.
        {"quadrant",
         {"G90G17G00X0.Y10.", "G01F300", "G03X0.Y10.I0.J-10.M01"},
         {"G03X-10.0000 Y0.0000 I0.0000 J-10.0000 F300", "G03X0.0000 Y-10.0000 I10.0000 J0.0000",
          "G03X10.0000 Y0.0000 I0.0000 J10.0000", "G03X0.0000 Y10.0000 I-10.0000 J0.0000 M01"}},
        // A whole turn of an incremental helix in halves: each piece sinks half the depth.
        {"half",
         {"G91G17G00X10.Y0.", "G01F300", "G03X0.Y0.Z-3.I-10.J0."},
         {"G03X-20.0000 Y0.0000 Z-1.5000 I-10.0000 J0.0000 F300",
          "G03X20.0000 Y0.0000 Z-1.5000 I10.0000 J0.0000"}},
        // Block delete on every piece; a G18 arc names its centre with I and K and turns
        // clockwise seen from +Y, from +X through +Z.
        {"quadrant",
         {"G90G18G00X10.Z0.", "G01F300", "/G02X-10.Z0.I-10.K0."},
         {"/G02X0.0000 Z10.0000 I-10.0000 K0.0000 F300",
          "/G02X-10.0000 Z0.0000 I0.0000 K-10.0000"}},
        // The block's own decimals for the end; the cut at 90 degrees with four.
        {"quadrant",
         {"G90G17G00X10.Y0.", "G01F300", "G03X-7.071068Y7.071068I-10.J0."},
         {"G03X0.0000 Y10.0000 I-10.000000 J0.000000 F300",
          "G03X-7.071068 Y7.071068 I0.000000 J-10.000000"}},
    };
    for (const Case& c : cases) {
        const auto run = Rewrite(c.program, c.forms);
        ExpectSound(c.program, *run);
        std::vector<std::string> expected(c.program.begin(), c.program.begin() + 2);
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(LinesOf(run->converted), expected) << c.forms << ": " << c.program[2];
        ASSERT_EQ(run->records.all.size(), 1u);
        EXPECT_EQ(run->records.all[0].action, ArcAction::Rewritten);
        EXPECT_EQ(run->records.all[0].pieces, static_cast<long long>(c.pieces.size()));
        EXPECT_EQ(run->report.arcs.rewritten, 1);
    }
}

// Arcs the forms do not touch stay as they stand; those converted become chords as before.
TEST(RewrittenArcs, OnlyArcsThatStayAndNeedAFormAreRewritten) {
    const std::vector<std::string> program = {
        "G90G17G00X10.Y0.",      "G01F300",
        "G03X0.Y10.I-10.J0.",     // one quadrant, I/J: stays
        "G03X-10.Y0.R10.",        // one quadrant, R: rewritten by ijk
        "G18G02X0.Z-10.I10.K0.",  // converted
    };
    const auto run = Rewrite(program, "ijk,quadrant", "zx");
    ExpectSound(program, *run);
    ASSERT_EQ(run->records.all.size(), 3u);
    EXPECT_EQ(run->records.all[0].action, ArcAction::Kept);
    EXPECT_EQ(run->records.all[1].action, ArcAction::Rewritten);
    EXPECT_EQ(run->records.all[2].action, ArcAction::Converted);
    EXPECT_EQ(run->converted.Strings(3), "G03X-10.0000 Y0.0000 I0.0000 J-10.0000 F300");
}

TEST(RewrittenArcs, ArcsThatCannotBeRewrittenSoundlyAreRefused) {
    struct Case {
        const char* forms;
        std::vector<std::string> program;
        const char* refusal;
    };
    const Case cases[] = {
        {"half",
         {"G90G17G00X10.Y0.Z5.", "G91G28X0Y0", "G90G02X0.Y10.R5.F100"},
         "start not known after the reference return on line 2"},
        {"ijk", {"G90G17G00X10.Y0.", "G01F300", "G03X0.Y10.R10.A30."}, "the arc also moves A"},
        {"quadrant",
         {"G90G17G00X10.Y0.", "G01F300", "G03X0.Y10.I-10.J0.,C2."},
         "rounds or chamfers the corner"},
    };
    for (const Case& c : cases) {
        const auto run = Rewrite(c.program, c.forms);
        ASSERT_EQ(run->report.errorCount, 1) << c.refusal;
        EXPECT_EQ(run->report.errors[0].line, 3);
        EXPECT_NE(run->report.errors[0].reason.find(c.refusal), std::string::npos)
            << run->report.errors[0].reason;
        EXPECT_NE(run->report.errors[0].reason.find("--rewrite"), std::string::npos);
    }
}

TEST(RewriteForms, ReadsTheFormsAndRefusesOthers) {
    RewriteForms forms;
    std::string error;
    ASSERT_TRUE(RewriteForms::Parse("ijk,quadrant", forms, error)) << error;
    EXPECT_TRUE(forms.ijk && forms.quadrant && !forms.half);
    EXPECT_FALSE(RewriteForms::Parse("ijk,thirds", forms, error));
    EXPECT_NE(error.find("\"thirds\" is no form of arc"), std::string::npos) << error;
    EXPECT_FALSE(RewriteForms::Parse("", forms, error));
}

}  // namespace

namespace {

// Inside an arc of radius r a chord of angle θ comes r·cos(θ/2) near the centre: a tool radius
// between that and r makes the offset chord run backwards. At 0.002 the band is r − 0.002 to r.
TEST(CompensatedArcs, ConcaveArcsWithATrappedToolRadiusAreNamed) {
    struct Case {
        const char* tool;  // the comment that states the diameter
        const char* side;
        const char* arc;  // from X13.001 Y0. about X10. Y0.
        long long alarms;
    };
    const Case cases[] = {
        {"(T1 D=6. CR=0.)", "G41", "G03X10.Y3.001I-3.001J0.", 1},     // left of a left turn
        {"(T1 D=6. CR=0.)", "G42", "G02X10.Y-3.001I-3.001J0.", 1},    // right of a right turn
        {"(T1 D=6. CR=0.)", "G42", "G03X10.Y3.001I-3.001J0.", 0},     // outside the arc
        {"(T1 D=5.99 CR=0.)", "G41", "G03X10.Y3.001I-3.001J0.", 0},   // clear of the band
        {"(T1 D=6.004 CR=0.)", "G41", "G03X10.Y3.001I-3.001J0.", 0},  // larger than the arc
        {"(T1)", "G41", "G03X10.Y3.001I-3.001J0.", 0},                // no diameter stated
    };
    for (const Case& c : cases) {
        ConversionReport report;
        Convert({c.tool, "G90G17G00X20.Y0.", "G01F300", std::string(c.side) + "D1X13.001Y0.", c.arc,
                 "G40G01X20.Y0."},
                0.002, &report);
        ASSERT_EQ(report.errorCount, 0) << report.errors[0].reason;
        EXPECT_EQ(report.arcs.compensatedCount, 1) << c.arc;
        EXPECT_EQ(report.arcs.offsetAlarmCount, c.alarms) << c.tool << " " << c.side << c.arc;
        if (c.alarms > 0) {
            EXPECT_EQ(report.arcs.offsetAlarms[0].line, 5);
        }
    }
    ConversionReport plain;
    Convert({"G90G17G00X20.Y0.", "G01F300", "G01X13.001Y0.", "G03X10.Y3.001I-3.001J0."}, 0.002,
            &plain);
    EXPECT_EQ(plain.arcs.compensatedCount, 0) << "no compensation in force";
}

}  // namespace
