/*
 * Runs the command-line tool on small programs and checks its exit status, its two output streams
 * and the files it leaves. A test writes its input through TempDir, hands the arguments to RunTool
 * and compares the CliResult with what is then on disk. kProgram is the usual input, so many
 * expected texts hang on its six lines and its one arc. Status 0 means success, 1 a failed input
 * or output, and 2 a wrong command line. Some tests run the tool repeatedly in one folder, where
 * later checks count on files left by earlier runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CliRunner.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

// The arc starts at X10 Y0 and I-10 J0 puts its centre at X0 Y0, so it is a quarter circle of
// radius 10. A change here shifts the line counts, table rows and coordinates expected below.
const char* const kProgram =
    "%\r\n"
    "G90G17G00X10.Y0.Z5.\r\n"
    "G01Z0.F200\r\n"
    "G03X0.Y10.I-10.J0.F500\r\n"
    "G01X0.Y20.\r\n"
    "M30\r\n";

// A device, which reads as an endless or empty file.
#ifdef _WIN32
const char* const kDevice = "NUL";
#else
const char* const kDevice = "/dev/null";
#endif

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, ConvertsBesideTheInputAndReports) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    const CliResult result = RunTool({input});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string converted = TempDir::Read(dir / "PART_R01.NC");
    // At the default tolerance of 0.002 a chord on radius 10 spans 2*acos(1 - 0.002/10), about
    // 0.04 radians, so the first ends at 10*cos(0.04) = 9.9920 and 10*sin(0.04) = 0.3999. The
    // arc's F500 goes onto that first chord. Calling rfind with position 0 looks at the start
    // alone, which makes it a prefix test.
    EXPECT_EQ(
        converted.rfind("%\r\nG90G17G00X10.Y0.Z5.\r\nG01Z0.F200\r\nG01X9.9920 Y0.3999 F500\r\n", 0),
        0u)
        << converted;
    // The last chord must land on the programmed end point, and the blocks after it keep their own
    // spelling: X0.Y20. gains no decimals.
    EXPECT_TRUE(Contains(converted, "G01X0.0000 Y10.0000\r\nG01X0.Y20.\r\nM30\r\n"));
    EXPECT_FALSE(Contains(converted, "G03"));
    EXPECT_EQ(
        result.out.rfind(
            dir.path().string() + "\n\nPART_R01.NC\n-----------------\nI created a file.\n", 0),
        0u)
        << result.out;
    // A quarter turn of 1.5708 radians holds 39.27 steps of 0.04, hence 39 full chords and a
    // shorter last one, 40 in all. The deviation is matched only as far as 0.00, which leaves its
    // further digits free.
    EXPECT_TRUE(Contains(result.out,
                         "6 lines read, 1 arc converted, 40 chord lines written, "
                         "largest chord deviation 0.00"))
        << result.out;
    EXPECT_TRUE(
        Contains(result.out, " mm (tolerance 0.002 mm; chord points are rounded to 4 decimals)"));

    // PART_R01.NC from the run above is still there, so this run has to move on to 02 instead of
    // replacing it.
    ASSERT_EQ(RunTool({"-q", input}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "PART_R02.NC")) << "the next free number is used";
}

TEST(Cli, FolderMeansNcFileInsideAndOutputOptionsWork) {
    TempDir dir;
    dir.Write("NcFile.NC", kProgram);
    // The argument is the folder itself; the tool has to look for NcFile.NC in it and name the
    // output after that file.
    CliResult result = RunTool({"--quiet", "--tolerance", "0.1", dir.path().string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "NcFile_R01.NC"));

    const std::string chosen = dir / "chosen.nc";
    ASSERT_EQ(RunTool({"-q", "-o", chosen, dir / "NcFile.NC"}).status, 0);
    EXPECT_EQ(TempDir::Read(chosen).rfind("%\r\n", 0), 0u);

    // This also covers the --tolerance=0.5 spelling, with the value joined by an equals sign.
    // Standard output now holds the program, so the summary must stay out of it.
    result = RunTool({"--stdout", "--tolerance=0.5", dir / "NcFile.NC"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Contains(result.out, "G01Z0.F200\r\nG01X"));
    EXPECT_TRUE(Contains(result.err, "lines read")) << "the summary goes to standard error";
    // NcFile_R01.NC exists since the first run, so 02 would be the next automatic name; its
    // absence shows that neither -o nor --stdout wrote an extra file.
    EXPECT_FALSE(std::filesystem::exists(dir / "NcFile_R02.NC"));
}

TEST(Cli, TablePrintsEveryRowFromRowZero) {
    TempDir dir;
    const std::string input = dir.Write("t.nc", kProgram);
    const CliResult result = RunTool({"--table", input});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("row\tx\ty\tz\tcenterX\tcenterY\tcenterZ\tradius\tmotion\tplane\t"
                         "distanceMode\ttoolDiameter\tcommentState\tmove",
                         0),
              0u);
    // Row 0 is the state before the first block: X and Y at 0 and Z at 500. It is read apart from
    // the others, so rows[0] below is table row 1.
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("0\t0.000000\t0.000000\t500.000000\t", 0), 0u) << line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 6u);
    // Index 3 is row 4, the G03 block. Its centre is absolute: the start X10 Y0 plus I-10 J0 gives
    // 0, 0.
    EXPECT_EQ(rows[3].rfind("4\t0.000000\t10.000000\t0.000000\t0.000000\t0.000000\t0.000000\t"
                            "10.000000\t3\t17\t90\t",
                            0),
              0u)
        << rows[3];
    EXPECT_FALSE(std::filesystem::exists(dir / "t_R01.nc"));
}

TEST(Cli, FailuresNameTheFileAndWriteNothing) {
    TempDir dir;
    const std::string good = dir.Write("good.nc", kProgram);
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string unbalanced = dir.Write("comment.nc", "G01X1.((\r\nG01X2.\r\n");
    const std::string lastUnbalanced = dir.Write("last.nc", "G01X1.\r\nG01X2.)\r\n");
    const std::string noCentre = dir.Write("nocentre.nc", "G01X0Y0\r\nG02X10.Y0.F100\r\n");
    const Case cases[] = {
        {"missing file", {dir / "none.nc"}, 1, "none.nc"},
        {"folder without NcFile.NC", {dir.path().string()}, 1, "NcFile.NC"},
        {"special file", {kDevice}, 1, "not a plain file"},
        {"output folder missing", {"-o", dir / "no/such/out.nc", good}, 1, "no/such/out.nc"},
        {"unbalanced comment", {unbalanced}, 1, "comment.nc:1: the comment brackets"},
        {"unbalanced last line", {lastUnbalanced}, 1, "last.nc:2: the comment brackets"},
        {"arc without centre", {noCentre}, 1, "nocentre.nc:2: the arc has no centre"},
        {"bad tolerance", {"-t", "0", good}, 2, "at least 0.0001"},
        {"unknown option", {"--fast", good}, 2, "unknown option --fast"},
        {"no input", {}, 2, "no input file"},
        {"output with two inputs", {"-o", dir / "x.nc", good, good}, 2, "exactly one input"},
        {"missing value", {good, "-t"}, 2, "needs a value"},
    };
    // The status is checked along with the message, so a usage error cannot pass as a failed file
    // or the other way round.
    for (const Case& c : cases) {
        const CliResult result = RunTool(c.args);
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, c.message)) << c.name << ":\n" << result.err;
        // Each problem is told once, in the command line's own words.
        EXPECT_FALSE(Contains(result.err, "\xE3")) << c.name << ":\n" << result.err;
    }
    // Automatic output names contain _R01, _R02 and so on, and none of the inputs above contains
    // _R0, so one scan of the folder covers the whole table of cases.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find("_R0"), std::string::npos)
            << entry.path() << " must not have been written";
    }
}

TEST(Cli, OneFailingInputDoesNotStopTheOthers) {
    TempDir dir;
    const std::string good = dir.Write("good.nc", kProgram);
    // The missing file comes first, so good_R01.nc can only appear if the run went on after the
    // failure; the status still has to report it.
    const CliResult result = RunTool({"-q", dir / "none.nc", good});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "good_R01.nc"));
}

TEST(Cli, HelpAndVersion) {
    CliResult result = RunTool({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(Contains(result.out, "Usage: chordmill-cli"));
    result = RunTool({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "chordmill-cli 1.4\n");
}

}  // namespace

namespace {

TEST(Cli, DxfWritesBothDrawingsAndReportsThem) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    const CliResult result = RunTool({"--dxf", input});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind(dir.path().string() +
                                   "\n\nPART_R01.NC\nPART.dxf\nPART_R01.dxf\n"
                                   "-------------------------\nI created multiple files.\n",
                               0),
              0u)
        << result.out;
    // Both drawings must be complete: "EOF\r\n" is five characters, and the last five of each file
    // are compared with it.
    for (const char* name : {"PART.dxf", "PART_R01.dxf"}) {
        const std::string drawing = TempDir::Read(dir / name);
        EXPECT_NE(drawing.find("ENTITIES"), std::string::npos) << name;
        EXPECT_EQ(drawing.substr(drawing.size() - 5), "EOF\r\n") << name;
    }
    // The first drawing shows the program as read, with its arc; the second shows the chords that
    // replaced it.
    EXPECT_NE(TempDir::Read(dir / "PART.dxf").find("ARC"), std::string::npos);
    EXPECT_EQ(TempDir::Read(dir / "PART_R01.dxf").find("ARC"), std::string::npos)
        << "the converted program has no arcs left";
}

// The drawings are made while converting; an arc refused only once its chords are written
// must still be reported as the refusal it is, with nothing written.
TEST(Cli, DxfOfARefusedArcWritesNothing) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", "G00X10.Y0.\nG03(\nX0.Y10.I-10.J0)(\nM30)\n");
    const CliResult result = RunTool({"-q", "--dxf", input});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "PART.NC:3: its chords would leave the comment brackets"))
        << result.err;
    EXPECT_FALSE(Contains(result.err, "do not balance")) << result.err;
    for (const char* name : {"PART_R01.NC", "PART.dxf", "PART_R01.dxf"}) {
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

}  // namespace
