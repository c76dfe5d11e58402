/*
 * Checks the walk over the blocks of a program from both ends: what reaches the sink and what the
 * report records. Most tests go through Convert, which returns the lines; those that need a file,
 * a pump callback or a repeated run call ConvertBlocks on an interpreted geometry with a sink of
 * their own. The odd program serves several tests, since its two arcs are the only lines that
 * should change. The last tests feed in blocks that are refused and check how the issues are kept,
 * counted and worded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "platform/AtomicTextFile.h"
#include "support/TempDir.h"

using namespace chordmill;

// The block walk: everything but the arcs comes out exactly as it went in, whatever its bytes;
// the converted program goes to a file with CR LF; problems are listed by line.

namespace {

using namespace std::string_literals;

// Lines of every kind of byte; none starts with "G01X", which is how every line written for
// the arcs among them starts.
const std::vector<std::string> kOddProgram = {
    "%",
    "O0001(\x83\x65\x83X\x83g \x8e\x9a)",  // Shift-JIS
    "(\xff\xfe\xfd not UTF-8 \xc3)",
    "G90 G00 X10. Y0. Z5.",
    "G01 Z-1. F100.(\x01\x02)",
    "\tG01\tX10.\tY0.\t",
    "G03X0.Y10.I-10.J0.",
    "N100 G01 X0. Y0. (\xe3\x82\xb3\xe3\x83\xa1\xe3\x83\xb3\xe3\x83\x88)",  // UTF-8
    "",
    "   ",
    "G02X10.Y0.I5.J0.",
    "\x1a\x7f\x01",
    "G00 Z50. ; trailing text",
    "M30",
};

// Works only on programs in which no original line starts with G01X, as such a line would be
// dropped along with the chords. Searching backwards from position 0 makes rfind match at the
// start of the line alone.
std::vector<std::string> WithoutChordLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.rfind("G01X", 0) != 0) {
            kept.push_back(line);
        }
    }
    return kept;
}

TEST(ConvertBlocks, BlocksThatAreNotArcsComeOutByteForByte) {
    ConversionReport report;
    const auto out = Convert(kOddProgram, 0.002, &report);
    EXPECT_EQ(report.errorCount, 0);
    EXPECT_EQ(report.chords.arcs, 2);
    EXPECT_EQ(report.linesRead, static_cast<int>(kOddProgram.size()));
    std::vector<std::string> expected = kOddProgram;
    std::erase(expected, "G03X0.Y10.I-10.J0.");
    std::erase(expected, "G02X10.Y0.I5.J0.");
    EXPECT_EQ(WithoutChordLines(out), expected);
    // The program has 14 lines, two of them arcs, so 12 are passed through and the rest of the
    // output must be chord lines.
    EXPECT_EQ(static_cast<long long>(out.size()), 12 + report.chords.chordLines);
}

TEST(ConvertBlocks, TheConvertedFileHasCrLfAfterEveryLine) {
    TempDir folder;
    std::string input;
    for (std::size_t i = 0; i < kOddProgram.size(); ++i) {
        // Alternates CR LF and bare LF, so the uniform endings in the output cannot simply be
        // copied from the input.
        input += kOddProgram[i] + (i % 2 == 0 ? "\r\n" : "\n");
    }
    const std::string inputPath = folder.Write("ODD.NC", input);
    kNcGeometry geometry;
    geometry.ReadFile(inputPath, nullptr, {}, {});
    const std::string outputPath = folder / "ODD_R01.NC";
    AtomicTextFile file(outputPath);
    FileSink sink(file);
    ConversionReport report;
    ConvertBlocks(geometry, 0.002, {}, sink, report);
    // Comes before the read below, which opens the output path itself.
    file.Commit();

    const std::string written = TempDir::Read(outputPath);
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Splits at CR LF only. A bare CR or LF would stay inside a line and fail the check below, and
    // text after the last CR LF would leave from short of the file's size.
    for (std::size_t end; (end = written.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(written.substr(from, end - from));
    }
    EXPECT_EQ(from, written.size()) << "the last line ends in CR LF too";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    // The route through files must give the same lines as the one in memory, bytes outside ASCII
    // included.
    EXPECT_EQ(lines, Convert(kOddProgram, 0.002));
}

// The pump follows the rows read, not the lines written: the third program pumps three times
// although its arc becomes many chords. An empty program never pumps and writes nothing.
TEST(ConvertBlocks, PumpsOncePerRowAndCountsTheLinesRead) {
    const std::vector<std::vector<std::string>> programs = {
        {}, {"G01X1."}, {"G01X10.Y0.F1.", "G03X0.Y10.I-10.J0.", "M30"}};
    for (const auto& program : programs) {
        const auto geometry = Interpret(program);
        TStringList converted;
        StringListSink sink(converted);
        ConversionReport report;
        int pumped = 0;
        ConvertBlocks(
            *geometry, 0.002, [&pumped] { ++pumped; }, sink, report);
        EXPECT_EQ(pumped, static_cast<int>(program.size()));
        EXPECT_EQ(report.linesRead, static_cast<int>(program.size()));
        EXPECT_EQ(converted.Count() == 0, program.empty());
    }
}

// Both runs share one geometry but have their own sink and report, so a walk that altered the
// geometry in a way that affects the output would show up as a difference.
TEST(ConvertBlocks, ConvertingTwiceGivesTheSameLines) {
    const auto geometry = Interpret(kOddProgram);
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        TStringList converted;
        StringListSink sink(converted);
        ConversionReport report;
        ConvertBlocks(*geometry, 0.002, {}, sink, report);
        runs.emplace_back();
        for (int i = 0; i < converted.Count(); ++i) {
            runs.back().push_back(converted.Strings(i));
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The line is a std::string so that a NUL inside it survives and the comparison with the reported
// text covers the bytes after it. reasonPart need only occur somewhere in the reason.
struct RefusedCase {
    std::string line;
    const char* reasonPart;
};

class RefusedLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLine, IsListedWithItsLineAndLeftOut) {
    const RefusedCase& c = GetParam();
    ConversionReport report;
    const auto out = Convert({"G00X0.Y0.", c.line}, 0.002, &report);
    ASSERT_EQ(report.errorCount, 1);
    EXPECT_EQ(report.errors[0].line, 2);
    EXPECT_EQ(report.errors[0].text, c.line);
    EXPECT_NE(report.errors[0].reason.find(c.reasonPart), std::string::npos)
        << report.errors[0].reason;
    EXPECT_EQ(out, std::vector<std::string>({"G00X0.Y0."}));
}

// Earlier unbalanced lines end the reading itself; only the last one reaches the walk.
INSTANTIATE_TEST_SUITE_P(
    ConvertBlocks, RefusedLine,
    ::testing::Values(RefusedCase{"G01X1.)", "comment"}, RefusedCase{"G01X1.((", "comment"},
                      RefusedCase{"G01 Z-1.\0 F100."s, "NUL"},
                      RefusedCase{"G01X1" + std::string(400, '0') + ".", "too large"}));

TEST(ConvertBlocks, KeepsTheFirstHundredIssuesAndCountsThemAll) {
    // Each diagonal move in G02 without a centre cannot be formed.
    std::vector<std::string> program = {"G90G01X0.Y0.F100."};
    for (int k = 1; k <= 150; ++k) {
        program.push_back("G02X" + std::to_string(k) + ".Y" + std::to_string(k) + ".");
    }
    ConversionReport report;
    Convert(program, 0.002, &report);
    EXPECT_EQ(report.errorCount, 150);
    ASSERT_EQ(report.errors.size(), ConversionReport::kKeptIssues);
    EXPECT_EQ(report.errors.back().line, 101);

    // With a limit of 2, the remainder is taken from the full count and not from the 100 issues
    // kept: 150 - 2 = 148.
    const String text = DescribeIssues("P.NC", report.errors, report.errorCount, 2);
    const String reason = report.errors[0].reason;
    EXPECT_EQ(text, "P.NC:2: " + reason + ": G02X1.Y1.\nP.NC:3: " + reason +
                        ": G02X2.Y2.\n... and 148 more in P.NC\n");
}

// Two issues under a limit of 20 get no closing "more" line, and no issues at all give an empty
// text.
TEST(ConvertBlocks, DescribesEveryIssueWhenAllAreListed) {
    const std::vector<BlockIssue> issues = {{7, "G03X1.", "why"}, {9, "G02Y2.", "because"}};
    EXPECT_EQ(DescribeIssues("A.NC", issues, 2, 20),
              "A.NC:7: why: G03X1.\nA.NC:9: because: G02Y2.\n");
    EXPECT_EQ(DescribeIssues("A.NC", {}, 0, 20), "");
}

}  // namespace
