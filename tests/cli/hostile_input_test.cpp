/*
 * Runs the command-line tool on NC programs that are damaged, huge or oddly encoded, and checks
 * exit status, messages and files. Two tests expect a refusal with status 1 and no converted file;
 * the third expects status 0 and a byte-for-byte copy. Programs go into a temporary directory, and
 * the converted file is looked for beside them, under the same stem with _R01 added.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CliRunner.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Inputs that must be refused with a message naming the problem, writing nothing.
TEST(HostileInput, RefusedWithAMessageAndNothingWritten) {
    struct Case {
        std::string name;
        std::string program;
        std::string message;
    };
    // More digits than a double can hold (its limit is about 1.8e308), so a plain conversion would
    // give infinity.
    const std::string digits(400, '9');
    const Case cases[] = {
        {"empty file", "", "holds no NC block"},
        {"only blank lines", "\r\n  \r\n\t\r\n", "holds no NC block"},
        {"binary garbage",
         std::string("G01X1.\r\n\x7f"
                     "ELF\0\0\x01\x02\xff\r\n",
                     17),
         "prog.nc:2: the line holds NUL bytes"},
        {"400-digit number", std::string("G00X0Y0\r\nG01X") + digits + ".\r\n",
         "prog.nc:2: a number is too large to be a position"},
        {"infinity minus infinity",
         std::string("G91G01X") + digits + std::string("\r\nX-") + digits + "\r\n",
         "prog.nc:1: a number is too large"},
        {"R word of 1e300",
         std::string("G00X0Y0\r\nG02X10.Y0R1") + std::string(300, '0') + ".F100\r\n",
         "prog.nc:2: a position, centre or radius is out of range"},
        {"unbalanced comment inside", "G00X0(A))\r\nG01X1.\r\n",
         "prog.nc:1: the comment brackets ( ) do not balance: G00X0(A))"},
        {"unbalanced comment on the last line", "G00X0\r\nG01X1.((\r\n",
         "prog.nc:2: the comment brackets ( ) do not balance"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string input = dir.Write("prog.nc", c.program);
        const CliResult outcome = RunTool({input});
        EXPECT_EQ(outcome.status, 1) << c.name << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.name << ":\n" << outcome.err;
        EXPECT_NE(outcome.err.find("nothing written"), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "prog_R01.nc")) << c.name;
        // Plain substring searches over all of standard error, so a message with a word such as
        // "information" would fail here too.
        EXPECT_EQ(outcome.err.find("inf"), std::string::npos) << c.name;
        EXPECT_EQ(outcome.err.find("nan"), std::string::npos) << c.name;
    }
}

TEST(HostileInput, TenThousandArcsWithoutCentreGiveAReadableList) {
    TempDir dir;
    const std::string input = dir.Write(
        "arcs.nc", std::string("G00X0Y0\r\n") + Repeat("G02X10.Y0F100\r\nG02X0Y0\r\n", 5000));
    const CliResult outcome = RunTool({input});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("arcs.nc:2: the arc has no centre"), std::string::npos);
    EXPECT_NE(outcome.err.find("... and 9980 more in"), std::string::npos) << outcome.err;
    EXPECT_LT(outcome.err.size(), 4000u) << "only the first ones are listed";
    EXPECT_FALSE(std::filesystem::exists(dir / "arcs_R01.nc"));
}

// Inputs that are odd but valid: every line that is not an arc comes out byte for byte.
TEST(HostileInput, OddButValidTextComesOutByteForByte) {
    struct Case {
        std::string name;
        std::string program;
        std::string converted;
    };
    const std::string longLine = std::string("G01X1.") + std::string(50 * 1024 * 1024, ' ') + "Y2.";
    const Case cases[] = {
        {"Shift-JIS comment", "G00X0Y0(\x83\x65\x83\x58\x83\x67)\r\nM30\r\n",
         "G00X0Y0(\x83\x65\x83\x58\x83\x67)\r\nM30\r\n"},
        {"invalid UTF-8", "G00X0(\xc3\x28\xa0\xa1\xff)\nM30\n",
         "G00X0(\xc3\x28\xa0\xa1\xff)\nM30\n"},
        {"lines ending in CR only", "G00X0Y0\rG01X5.F100\rM30\r", "G00X0Y0\rG01X5.F100\rM30\r"},
        {"a 50 MB line", longLine + "\r\n", longLine + "\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string input = dir.Write("prog.nc", c.program);
        const CliResult outcome = RunTool({"-q", input});
        ASSERT_EQ(outcome.status, 0) << c.name << "\n" << outcome.err.substr(0, 500);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 50 MB texts on a failure.
        EXPECT_TRUE(TempDir::Read(dir / "prog_R01.nc") == c.converted) << c.name;
    }
}

}  // namespace
