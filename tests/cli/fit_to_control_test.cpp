/*
 * Checks how the command line decides which arcs become chords and how it tells the user about the
 * result. Choices come from options or from a profile file, and the tests follow them into the
 * written program, the CSV or JSON report and the summary. Most of this goes through RunTool; two
 * profile tests call ApplyProfile directly to see its error text or the options it fills. The
 * expected line numbers, piece counts and warnings follow from the geometry of the short programs
 * defined here, so program and expectations have to change together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Profile.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

using namespace chordmill;

// Fitting a program to its control from the command line: which arcs become chords, the report
// of every arc, profiles, and the warnings about compensation and block rates.

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Splits text into lines without their ends, so CR LF and LF files compare alike. A final line end
// adds no empty entry: "a\r\nb\r\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// An R-form quarter, then a quarter with I/J.
const char* const kTwoArcs =
    "G90G17G00X10.Y0.Z5.\n"
    "G01Z0.F200\n"
    "G03X0.Y10.R10.F500\n"
    "G03X-10.Y0.I0.J-10.\n"
    "G01X-10.Y20.\n"
    "M30\n";

TEST(ArcChoiceCli, KeepsTheChosenArcsAndReportsEveryArc) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    const CliResult result = RunTool({"--keep", "r", "--report", dir / "arcs.csv", input});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> converted = Lines(TempDir::Read(dir / "PART_R01.NC"));
    const std::vector<std::string> rows = Lines(TempDir::Read(dir / "arcs.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              "line,plane,radius,sweep_deg,helix,action,first_output_line,last_output_line,pieces,"
              "max_deviation");
    EXPECT_EQ(rows[1], "3,xy,10.0000,90.000,false,kept,3,3,1,");
    ASSERT_EQ(rows[2].rfind("4,xy,10.0000,90.000,false,converted,4,", 0), 0u) << rows[2];
    // The kept arc stands where the report says; the chords fill the lines it names.
    EXPECT_EQ(converted[2], "G03X0.Y10.R10.F500");
    const std::size_t pieces = converted.size() - 5;
    const std::string lines = std::to_string(3 + pieces) + "," + std::to_string(pieces) + ",";
    ASSERT_EQ(rows[2].rfind("4,xy,10.0000,90.000,false,converted,4," + lines, 0), 0u) << rows[2];
    // The deviation is the last column, so the text after the final comma is the number. This
    // works for the converted row only; a kept row has nothing there to parse.
    const double deviation = std::stod(rows[2].substr(rows[2].rfind(',') + 1));
    // Printing the points with four decimals may add up to 5 % of the tolerance.
    EXPECT_GT(deviation, 0.0015);
    // The upper limit is 0.002 plus its 5 %, or 0.0021. The lower limit above shows that the
    // chords use most of the tolerance and are not needlessly short.
    EXPECT_LE(deviation, 1.05 * 0.002);
    // Indexes count from 0, so converted[3 + pieces] is the line right after the last chord.
    EXPECT_EQ(converted[3 + pieces], "G01X-10.Y20.");
    EXPECT_TRUE(Contains(result.out, "1 arc converted, " + std::to_string(pieces) + " chord"));
    EXPECT_TRUE(Contains(result.out, "1 arc kept as written"));
}

TEST(ArcChoiceCli, ReportsInJsonAndForecastsTheWrittenProgram) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    // The capitals in arcs.JSON are deliberate: the report format follows from the file's
    // extension, whatever its case.
    const CliResult result =
        RunTool({"--convert", "none", "--report", dir / "arcs.JSON", "-o", dir / "out.nc", input});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string written = TempDir::Read(dir / "out.nc");
    EXPECT_EQ(written, kTwoArcs) << "no arc converted: the program as it was";
    // The size in the summary is compared with the file really written, so the forecast must agree
    // with the output to the byte.
    EXPECT_TRUE(Contains(result.out, "the converted program has 6 lines, " +
                                         std::to_string(written.size()) + " bytes"))
        << result.out;
    const std::vector<std::string> json = Lines(TempDir::Read(dir / "arcs.JSON"));
    // An opening bracket, one object per arc on its own line and a closing bracket make four
    // lines. A comma follows the first object.
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0], "[");
    EXPECT_EQ(json[1].rfind("  {\"line\": 3, \"plane\": \"xy\", ", 0), 0u) << json[1];
    EXPECT_EQ(json[1].back(), ',');
    EXPECT_TRUE(Contains(json[2], "\"action\": \"kept\", \"first_output_line\": 4"));
    EXPECT_EQ(json[3], "]");
}

TEST(ArcChoiceCli, TheReportIsWrittenOnlyWithTheProgramAndReplacedOnlyWithForce) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    // The G02 block has neither I/J nor R, so the program is refused, and the report must not
    // appear without it.
    const std::string refused = dir.Write("BAD.NC", "G01X0Y0F100\nG02X10.Y0.\n");
    CliResult result = RunTool({"--report", dir / "bad.csv", refused});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.csv")) << "a failed run writes no report";
    EXPECT_TRUE(Contains(result.err, "nothing written"));

    // An existing report stops the run before anything is written: the old text survives and no
    // PART_R01.NC appears beside it.
    dir.Write("old.csv", "old");
    result = RunTool({"--report", dir / "old.csv", input});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "give --force")) << result.err;
    EXPECT_EQ(TempDir::Read(dir / "old.csv"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "PART_R01.NC"));

    // With --force the old report is replaced by a header and two arc rows, three lines in all.
    result = RunTool({"--force", "--stdout", "--report", dir / "old.csv", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(TempDir::Read(dir / "old.csv")).size(), 3u);

    // The input itself ends in .CSV and so would pass as a report name. The tool must notice that
    // both paths are the same file and leave the program as it was.
    const std::string csvInput = dir.Write("PROG.CSV", kTwoArcs);
    result = RunTool({"--report", csvInput, csvInput});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "choose another name with --report")) << result.err;
    EXPECT_EQ(TempDir::Read(csvInput), kTwoArcs);
}

TEST(ArcChoiceCli, RewritesTheArcsThatStayAndReportsTheirPieces) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    // With convert = none both arcs stay arcs, and rewrite = ijk then changes only the one not yet
    // in that form. The R10 arc starts at X10 Y0 around X0 Y0, so its centre offsets become I-10
    // J0, while the I/J arc is kept as written.
    const std::string profile = dir.Write("quadrants.profile", "rewrite = ijk\nconvert = none\n");
    const CliResult result =
        RunTool({"--profile", profile, "--report", dir / "arcs.csv", "-o", dir / "out.nc", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(TempDir::Read(dir / "out.nc"))[2],
              "G03X0.0000 Y10.0000 I-10.0000 J0.0000 F500");
    const std::vector<std::string> rows = Lines(TempDir::Read(dir / "arcs.csv"));
    ASSERT_EQ(rows.size(), 3u);
    // A rewritten arc carries a deviation, here zero, whereas a kept one leaves the column empty.
    EXPECT_EQ(rows[1], "3,xy,10.0000,90.000,false,rewritten,3,3,1,0.000000");
    EXPECT_EQ(rows[2], "4,xy,10.0000,90.000,false,kept,4,4,1,");
    EXPECT_TRUE(Contains(result.out, "1 arc kept as written, 1 rewritten"));
}

TEST(ArcChoiceCli, WrongChoicesAreUsageErrors) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // These are mistakes in the arguments themselves, so each gives status 2. The input is sound
    // in each case; a PART_R01.NC at the end would mean that a wrong option had been passed over.
    const Case cases[] = {
        {{"--convert", "xz", input}, "--convert: \"xz\" is no kind of arc"},
        {{"--keep", "radius-below:0", input}, "--keep: \"radius-below:0\" needs a radius"},
        {{"--max-block-rate", "0", input}, "--max-block-rate: the block rate \"0\""},
        {{"--rewrite", "ijk,r", input}, "--rewrite: \"r\" is no form of arc"},
        {{"--report", dir / "arcs.txt", input}, "ending in .csv or .json"},
        {{"--report", dir / "arcs.csv", input, input}, "exactly one input"},
        {{"--profile", dir / "none.profile", input}, "cannot read the profile"},
    };
    for (const Case& c : cases) {
        const CliResult result = RunTool(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "PART_R01.NC"));
}

TEST(Profiles, SetTheRunAndTheCommandLineWins) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kTwoArcs);
    // As an editor on Windows may save it: a byte-order mark and CR LF.
    const std::string profile = dir.Write("mill.profile",
                                          "\xEF\xBB\xBF# a control without R arcs\r\n"
                                          "\r\n"
                                          "keep = r   # the R arcs stay\r\n"
                                          "tolerance = 0.5\r\n");
    CliResult result = RunTool({"--profile", profile, "--stdout", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.out, "G03X0.Y10.R10.F500\n"));
    EXPECT_TRUE(Contains(result.err, "(tolerance 0.5 mm"));

    // Both profile settings are overruled here: --keep none lets the R arc become chords too, so
    // no G03 is left, and the summary shows 0.1 instead of 0.5.
    result = RunTool({"--profile", profile, "--keep", "none", "-t", "0.1", "--stdout", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(Contains(result.out, "G03"));
    EXPECT_TRUE(Contains(result.err, "(tolerance 0.1 mm"));
}

TEST(Profiles, NameTheFileAndLineOfAWrongSetting) {
    TempDir dir;
    struct Case {
        const char* text;
        const char* message;  // after "file:line: "
    };
    const Case cases[] = {
        {"keep = xy\nspeed = 3\n", "2: unknown setting \"speed\""},
        {"# ok\nconvert = xz\n", "2: convert: \"xz\" is no kind of arc"},
        {"tolerance = 0\n", "1: tolerance: The tolerance \"0\" cannot be used"},
        {"max-block-rate = fast\n", "1: max-block-rate: the block rate \"fast\""},
        {"keep xy\n", "1: write a setting as key = value"},
        {"keep = xy\nkeep = r\n", "2: keep is set twice"},
        {"rewrite = thirds\n", "1: rewrite: \"thirds\" is no form of arc"},
    };
    // The same file name is written anew for each case, and the options start fresh, so no setting
    // carries over. The error has to begin with the path and line.
    for (const Case& c : cases) {
        const std::string path = dir.Write("machine.profile", c.text);
        CliOptions options;
        std::string error;
        EXPECT_FALSE(ApplyProfile(path, options, error)) << c.text;
        EXPECT_EQ(error.rfind(path + ":" + c.message, 0), 0u) << error;
    }
}

TEST(Profiles, TheShippedProfilesAreValid) {
    // The loop takes each entry of the profiles folder, whatever its extension, so a file there
    // that is no profile fails this test. A profile must set convert or keep and must open with a
    // "# " remark.
    int profiles = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CHORDMILL_SOURCE_DIR) + "/profiles")) {
        CliOptions options;
        std::string error;
        EXPECT_TRUE(ApplyProfile(entry.path().string(), options, error)) << error;
        EXPECT_FALSE(options.convert.empty() && options.keep.empty()) << entry.path();
        const std::string text = TempDir::Read(entry.path().string());
        EXPECT_EQ(text.rfind("# ", 0), 0u) << entry.path() << " says first which control it suits";
        ++profiles;
    }
    // Without this count an empty folder would pass, as the loop would have nothing to check.
    EXPECT_GE(profiles, 2);
}

// A tool of radius 3 in an inside arc of radius 3.001: a chord of 0.002 sagitta comes 2.999
// from the centre, nearer than the tool's radius, so the offset chord runs backwards.
const char* const kCompensated =
    "(T1 D=6. CR=0.)\n"
    "G90G17G00X20.Y0.Z5.\n"
    "G01Z0.F300\n"
    "G41D1X13.001Y0.\n"
    "G03X10.Y3.001I-3.001J0.\n"
    "G02X0.Y13.001I-10.J0.\n"
    "G40G01X0.Y20.\n"
    "M30\n";

TEST(CompensationCli, WarnsOfConvertedArcsAndNamesThoseThatWouldAlarm) {
    TempDir dir;
    const std::string input = dir.Write("COMP.NC", kCompensated);
    CliResult result = RunTool({"--stdout", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.err,
                         "warning: 2 arcs under cutter compensation (G41/G42) became "
                         "chords, on lines 5, 6."))
        << result.err;
    EXPECT_TRUE(Contains(result.err, "--keep comp"));
    EXPECT_TRUE(Contains(result.err,
                         "warning: 1 arc under cutter compensation would make the "
                         "control alarm as chords:\n" +
                             input +
                             ":5: G41 with a tool radius of 3 inside an arc "
                             "of radius 3.001"))
        << result.err;
    // The general warning lists its lines without the file name, so path and line together can
    // only come from the alarm list.
    EXPECT_FALSE(Contains(result.err, input + ":6:")) << "the outside arc is no risk";

    // Arcs that stay arcs carry neither risk, so keeping the compensated ones has to silence both
    // warnings.
    result = RunTool({"--stdout", "--keep", "comp", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(Contains(result.err, "warning")) << result.err;
    EXPECT_TRUE(Contains(result.err, "2 arcs kept as written"));
}

TEST(BlockRateCli, ListsArcsWhoseChordsAreTooShortForTheirFeed) {
    TempDir dir;
    // At a tolerance of 0.002 the chords of radius 10 are 0.4 long: at F6000, 100 units a
    // second, they need 250 blocks a second.
    const std::string input = dir.Write("FAST.NC",
                                        "G90G17G00X10.Y0.Z0.\n"
                                        "G01F6000\n"
                                        "G03X0.Y10.I-10.J0.\n"
                                        "G03X-10.Y0.I0.J-10.F600\n"
                                        "M30\n");
    CliResult result = RunTool({"--stdout", "--max-block-rate", "200", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.err,
                         "warning: 1 arc has chords shorter than the control can "
                         "read at their feed (at most 200 blocks a second)"))
        << result.err;
    EXPECT_TRUE(Contains(result.err, input + ":3: chords 0.4 long at F6000 need 250 blocks a "
                                             "second, more than the 200 the control takes"))
        << result.err;
    // A limit of 260 lies just above the 250 needed, so the same program must now pass without a
    // warning.
    result = RunTool({"--stdout", "--max-block-rate", "260", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(Contains(result.err, "warning")) << result.err;
}

}  // namespace
