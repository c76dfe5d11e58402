/*
 * Checks which existing files the tool may replace and what it reports when a run is refused or
 * fails part of the way. Each test sets up a temporary directory, runs the tool through RunTool,
 * then looks at the status, the messages and the files on disk. With --dxf a run on PART.NC writes
 * three files, PART_R01.NC, PART.dxf and PART_R01.dxf, and the tests put obstacles in the way of
 * these names. The last test covers the warning about a coarse tolerance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CliRunner.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

const char* const kProgram =
    "G90G17G00X10.Y0.Z5.\r\n"
    "G01Z0.F200\r\n"
    "G03X0.Y10.I-10.J0.F500\r\n"
    "M30\r\n";
const char* const kCustomerDrawing = "0\r\nSECTION\r\n(the customer's own)\r\n";

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CliSafeWriting, AnExistingDrawingIsReplacedOnlyWithForce) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    dir.Write("PART.dxf", kCustomerDrawing);

    const CliResult refused = RunTool({"--dxf", input});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Has(refused.err, dir / "PART.dxf" + " exists and would be replaced"))
        << refused.err;
    EXPECT_TRUE(Has(refused.err, "give --force")) << refused.err;
    EXPECT_TRUE(Has(refused.err, "nothing written")) << refused.err;
    EXPECT_EQ(TempDir::Read(dir / "PART.dxf"), kCustomerDrawing);
    // One drawing in the way stops the whole run, including the two files whose names were free.
    EXPECT_FALSE(std::filesystem::exists(dir / "PART_R01.NC"));
    EXPECT_FALSE(std::filesystem::exists(dir / "PART_R01.dxf"));

    const CliResult forced = RunTool({"--dxf", "--force", input});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(TempDir::Read(dir / "PART.dxf"), kCustomerDrawing);
    EXPECT_TRUE(std::filesystem::exists(dir / "PART_R01.dxf"));
}

TEST(CliSafeWriting, AFileNamedWithOutputIsReplacedButNeverTheInput) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    const std::string named = dir.Write("out.nc", "old");
    // Naming the file with -o counts as consent, so no --force is needed here, unlike for a
    // drawing whose name the tool derives.
    ASSERT_EQ(RunTool({"-q", "-o", named, input}).status, 0);
    EXPECT_TRUE(Has(TempDir::Read(named), "G01X"));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", input, input},
          std::vector<std::string>{"--force", "-o", input, input}}) {
        const CliResult outcome = RunTool(args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(Has(outcome.err, input + " is the program being converted")) << outcome.err;
        EXPECT_TRUE(Has(outcome.err, "choose another name with --output")) << outcome.err;
        EXPECT_EQ(TempDir::Read(input), kProgram);
    }

    // The converted program under the name of the drawing the run also writes.
    const CliResult twice = RunTool({"--dxf", "-o", dir / "PART.dxf", input});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(Has(twice.err, dir / "PART.dxf" + " would be written twice")) << twice.err;
}

TEST(CliSafeWriting, ADrawingIsRefusedAsInput) {
    TempDir dir;
    const std::string drawing = dir.Write("pocket.dxf", kCustomerDrawing);
    const CliResult outcome = RunTool({"--dxf", "--force", drawing});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.err, drawing + " is a DXF drawing, not an NC program")) << outcome.err;
    EXPECT_EQ(TempDir::Read(drawing), kCustomerDrawing);
    EXPECT_FALSE(std::filesystem::exists(dir / "pocket_R01.dxf"));
}

TEST(CliSafeWriting, AFailedDrawingAfterTheProgramNamesWhatWasWritten) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    // A directory under this name is not refused beforehand as an existing drawing would be, so
    // the run gets as far as saving and fails there.
    std::filesystem::create_directory(dir / "PART_R01.dxf");  // the second drawing cannot be saved

    const CliResult outcome = RunTool({"--dxf", input});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Has(outcome.err, "written: " + dir / "PART_R01.NC" + "\n")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "written: " + dir / "PART.dxf" + "\n")) << outcome.err;
    EXPECT_TRUE(Has(outcome.err, "not written: " + dir / "PART_R01.dxf" + "\n")) << outcome.err;
    // Files already saved stay in place, so this phrase would be untrue here.
    EXPECT_FALSE(Has(outcome.err, "nothing written")) << outcome.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "PART_R01.NC"));
}

TEST(CliSafeWriting, ACoarseToleranceIsWarnedOfOnStandardError) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    struct Case {
        std::string tolerance;
        bool warned;
    };
    // A chord spans 2 * acos((10 - t) / 10) degrees. For 0.002 that is 2.29, giving 39 points and
    // the closing line, 40 chords. For 2 it is 73.7, giving one point and the closing line, 2
    // chords, which is below 4. 1e9 is more than twice the radius, so the closing line stands
    // alone.
    for (const Case& c : {Case{"0.002", false}, Case{"2", true}, Case{"1e9", true}}) {
        const CliResult outcome = RunTool({"--stdout", "-t", c.tolerance, input});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // Comparing with the flag also makes a needless warning at the fine tolerance fail.
        EXPECT_EQ(Has(outcome.err, "warning: The tolerance "), c.warned) << outcome.err;
        if (c.warned) {
            EXPECT_TRUE(Has(outcome.err, "1 arc becomes fewer than 4 chords")) << outcome.err;
            EXPECT_TRUE(Has(outcome.err, input + ":3: becomes")) << outcome.err;
            EXPECT_FALSE(Has(outcome.out, "warning")) << "the program text stays clean";
        }
    }
}

}  // namespace
