/*
 * Runs a conversion once and keeps its result twice: as the plain lines written, and as a
 * ConvertedProgram that stores copied lines and arc plans and makes the chords again when asked.
 * The plain lines are the reference. The tests then read the held form through cursors, save it,
 * replay it and draw it, and expect what the plain lines give. Conversion finishes before any
 * reader starts, and each reader takes a cursor of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/ChordPipeline.h"
#include "convert/ConvertedProgram.h"
#include "convert/ToolPath.h"
#include "platform/LineSource.h"
#include "platform/RunError.h"
#include "support/TempDir.h"

using namespace chordmill;

// The converted program held as copied lines and plans reads, line for line and from any
// reader, as the conversion wrote it.

namespace {

// Keeps the lines as written and which of them the conversion made from plans, and passes
// them on as the window's conversion does.
class WrittenLines : public LineSink {
  public:
    // Holds a reference, so the sink passed in must outlive this object.
    explicit WrittenLines(LineSink& passing) : passing_(passing) {}
    void AddLine(std::string_view line) override {
        lines.Add(line);
        passing_.AddLine(line);
    }
    // Notes the line's index, then goes through AddLine, so the passing sink receives chords and
    // copied lines by the same call and in the order written.
    void AddArcLine(std::string_view line) override {
        // Count is taken before the line is added, because that is the index it will get: with
        // three lines held, the next one is 3.
        chordLines.push_back(lines.Count());
        AddLine(line);
    }
    // Both sides need the break, or the reference file and the held program would end their lines
    // differently.
    void SetLineBreak(std::string_view lineBreak) override {
        lines.SetLineBreak(lineBreak);
        passing_.SetLineBreak(lineBreak);
    }

    TStringList lines;
    // Indexes into lines, ascending because lines are only appended; the comparison with the
    // planned lines relies on that order.
    std::vector<int> chordLines;

  private:
    LineSink& passing_;
};

// One conversion, written out and held as plans by its follower, as the window holds it.
struct Held {
    // Kept after the conversion because the tool path test draws the original program from it.
    std::unique_ptr<kNcGeometry> geometry;
    ConvertedProgram program;
    // Declared after program, since members are initialised in order of declaration and this one
    // takes a reference into program.
    WrittenLines written{program.PassingLines()};
    ConversionReport report;
    std::vector<int> firstLines;
};

// Returns a pointer because written refers to program within the same object; moving a Held by
// value would leave that reference on the old one.
std::unique_ptr<Held> ConvertHeld(std::string_view text, double tolerance,
                                  const ArcChoice& choice = {}) {
    auto held = std::make_unique<Held>();
    TStringList lines;
    lines.AddText(text);
    // Gives the table the text's own line break, which the \r\n program needs in order to test
    // more than the default.
    lines.SetLineBreak(FirstLineBreak(text));
    held->geometry = std::make_unique<kNcGeometry>();
    held->geometry->ReadLines(lines);
    // One pass feeds both forms: written receives the finished lines while program, as the
    // follower, receives the copies and plans. Two separate conversions would not show that the
    // two agree.
    ConvertBlocks(*held->geometry, tolerance, {}, held->written, held->report, choice,
                  &held->firstLines, &held->program);
    return held;
}

ArcChoice Choice(const char* keep, const char* rewrite) {
    ArcChoice choice;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(ArcKinds::Parse(keep, choice.selection.keep, error)) << error;
    // An empty rewrite string is not parsed and leaves the default forms of ArcChoice in place.
    if (*rewrite != '\0') {
        EXPECT_TRUE(RewriteForms::Parse(rewrite, choice.rewrite, error)) << error;
    }
    return choice;
}

// A full circle of about two thousand chords between short arcs, in both distance modes.
constexpr const char* kLongArc =
    "G90 G17 G00 X0 Y0 Z5\n"
    "G01 X200. Y0. F300\n"
    "G03 X200. Y0. I-200. J0.\n"
    "G02 X210. Y10. R10.\n"
    "G91 G03 X-10. Y10. I-10. J0. Z-1.\n"
    "G90 G01 X0 Y0\n"
    "M30\n";

// Built on first use and then shared, as converting the long arc for each test would be wasted
// work. By geometry, radius 200 at a tolerance of 0.0002 allows steps of about 0.0028 radians, so
// the full circle takes some 2200 chords.
const Held& LongArc() {
    static const std::unique_ptr<Held> held = ConvertHeld(kLongArc, 0.0002);
    return *held;
}

// Where the lines of the longest arc begin and how many there are.
ConvertedProgram::ArcLines LongestArc(const ConvertedProgram& program) {
    // Starts from a count of zero, so a program without arcs gives zero; among arcs of equal
    // length the first one is returned.
    ConvertedProgram::ArcLines longest{0, 0};
    for (int arc = 0; arc < program.ArcCount(); ++arc) {
        if (program.ArcLinesOf(arc).count > longest.count) {
            longest = program.ArcLinesOf(arc);
        }
    }
    return longest;
}

// How many of the lines at indexes a fresh cursor reads otherwise than they were written.
int MisreadLines(const Held& held, const std::vector<int>& indexes) {
    // A new cursor for each call lets several threads call this on one Held without sharing a
    // reading position.
    const std::unique_ptr<LineCursor> cursor = held.program.NewCursor();
    int misread = 0;
    for (const int index : indexes) {
        misread += cursor->Line(index) != held.written.lines[index] ? 1 : 0;
    }
    return misread;
}

// Needs below to be at least 1, since the range ends at below - 1 inclusive. The fixed seed
// repeats the same order on each run, and an index may come up more than once.
std::vector<int> RandomIndexes(int count, int below, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> index(0, below - 1);
    std::vector<int> indexes(static_cast<std::size_t>(count));
    for (int& at : indexes) {
        at = index(random);
    }
    return indexes;
}

// One program with the tolerance and arc choice to convert it by. Each program has to leave at
// least one arc as chords, and a keep other than "none" has to match at least one arc, because the
// first test checks both.
struct ProgramCase {
    const char* name;
    const char* text;
    double tolerance;
    const char* keep;     // kinds of arcs kept as arcs
    const char* rewrite;  // forms the kept arcs are written in
};

const ProgramCase kPrograms[] = {
    {"planes",
     "G90 G17 G00 X0 Y0 Z0\nG01 X10. F500\nG03 X0 Y10. I-10. J0\n"
     "G18 G03 X20. Z0. I10. K0.\nG02 X0. Z0. I-10. K0.\n"
     "G19 G02 Y15. Z-10. J10. K0.\nG03 Y25. Z0. R10.\nG17 G00 Z50.\nM30\n",
     0.002, "none", ""},
    {"helices and whole turns",
     "G90 G17 G00 X0 Y0 Z5\nG01 X9. Y0. Z0 F200\nG03 X9. Y0. Z-2. I-9. J0. F400\n"
     "G03 X9. Y0. I-9. J0.\nG18 G02 X9. Z-2. Y3. I-4.5 K-1.\nG17 G00 Z50.\n",
     0.001, "none", ""},
    {"incremental",
     "G90 G17 G00 X10. Y10. Z5.\nG91 G01 X30. F600\nG03 X0. Y12. I0. J6.\nG01 X-30.\n"
     "G03 Y-12. J-6.\nG02 X5. Y5. Z-1. R5.\nG03 X0.0003 Y0.0001 R7.\nG90 G00 Z50.\nM30\n",
     0.002, "none", ""},
    {"words that go with the chords",
     "%\nO1000 (WORDS)\nG90 G17 G54 G00 X0 Y0 Z0\nN10 G01 X10. F800\n"
     "N20 G03 X0 Y10. I-10. J0 F1200 S9000 M08 (ROUND ONE) ; the corner\n"
     "/N30 G02 X-10. Y0 I0 J-10. M01\n/2 G03 X0 Y-10. R10. T2 H2 D2\n"
     "G02 X10. Y0 I10. J0 M00\nG03 X10.0001 Y0.0002 I-10. J0\nM30\n%\n",
     0.002, "none", ""},
    {"an end point off its circle",
     "G90 G17 G00 X10. Y0 Z0\nG01 F500\nG03 X0 Y12. I-10. J0.\nG02 X-8. Y0 I0 J-12.\n", 0.002,
     "none", ""},
    {"arcs kept and written anew",
     "G90 G17 G00 X0 Y0 Z0\nG01 X10. F500\nG03 X-10. Y0 R10.\nG18 G02 X10. Z0 I10. K0\n"
     "G17 G02 X10. Y0 I10. J0\nG03 X0 Y10. R-10.\nG19 G02 Y10. Z-10. J0 K-10.\nM30\n",
     0.002, "zx,over180", "ijk,half"},
    {"line breaks of the program's own",
     "G90 G17 G00 X0 Y0\r\nG01 X5. F100\r\nG02 X0 Y-5. I-5. J0\r\nG01 X0 Y0\r\n", 0.01, "none", ""},
};

}  // namespace

TEST(ConvertedOnDemand, EveryLineReadsAsTheConversionWroteIt) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const auto held = ConvertHeld(c.text, c.tolerance, Choice(c.keep, c.rewrite));
        ASSERT_FALSE(held->report.HasErrors()) << held->report.errors.front().reason;
        const TStringList& written = held->written.lines;
        const ConvertedProgram& program = held->program;
        // Asserted before the loop, which uses one index for both forms.
        ASSERT_EQ(program.Count(), written.Count());
        const std::unique_ptr<LineCursor> cursor = program.NewCursor();
        for (int i = 0; i < written.Count(); ++i) {
            ASSERT_EQ(cursor->Line(i), written[i]) << "line " << i;
        }
        EXPECT_EQ(program.WidestLine(), StringListLines(written).WidestLine());
        EXPECT_EQ(program.LineBreak(), written.LineBreak());

        // The arcs held as plans are the lines the conversion made from plans.
        std::vector<int> planned;
        // Lists the lines that the plans claim, arc by arc: an arc with first 4 and count 3 adds
        // 4, 5 and 6. Equality with chordLines then shows that no chord line lacks a plan, that no
        // copied line is claimed and that the arcs neither overlap nor change order.
        for (int arc = 0; arc < program.ArcCount(); ++arc) {
            const ConvertedProgram::ArcLines lines = program.ArcLinesOf(arc);
            for (int line = lines.first; line < lines.first + lines.count; ++line) {
                planned.push_back(line);
            }
        }
        EXPECT_EQ(planned, held->written.chordLines);
        // Without an arc both lists would be empty and the comparison above would prove nothing.
        EXPECT_GT(program.ArcCount(), 0);
        EXPECT_EQ(held->report.arcs.kept + held->report.arcs.rewritten > 0,
                  std::string(c.keep) != "none");
    }
}

TEST(ConvertedOnDemand, SavesTheBytesTheLinesWouldSave) {
    const TempDir dir;
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const auto held = ConvertHeld(c.text, c.tolerance, Choice(c.keep, c.rewrite));
        held->written.lines.SaveToFile(dir / "written.nc");
        held->program.SaveToFile(dir / "held.nc");
        const std::string saved = TempDir::Read(dir / "held.nc");
        const std::string expected = TempDir::Read(dir / "written.nc");
        // Given both ends, mismatch stops at the shorter file. Printing only the offset keeps a
        // failure readable where two whole programs would not be.
        const auto differ =
            std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end());
        EXPECT_TRUE(saved == expected)
            << "the files differ from byte " << differ.first - saved.begin() << " on";
    }
}

// Lines made again that are not the ones the conversion wrote and checked are not written:
// a fault in keeping the plans must not reach the machine.
TEST(ConvertedOnDemand, LinesMadeAgainThatDifferAreNotWritten) {
    const TempDir dir;
    ConvertedProgram program;
    // AddCopied sets what the program would make again, PassingLines what the conversion wrote.
    // Here they differ in one digit.
    program.AddCopied("G01 X1.");
    program.PassingLines().AddLine("G01 X2.");
    try {
        program.SaveToFile(dir / "held.nc");
        FAIL() << "written";
    } catch (const RunError& error) {
        EXPECT_EQ(error.kind(), RunError::Kind::Fault);
    }
    // An empty folder shows that the comparison comes before any file is opened.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing, not even a temporary file";
    EXPECT_THROW(program.CheckMadeAgain(), RunError) << "printed, it would be checked first";

    // The lines seen are now X2. and X1. against one copied line, so the counts differ as well.
    program.PassingLines().AddLine("G01 X1.");
    EXPECT_THROW(program.SaveToFile(dir / "held.nc"), RunError) << "one line more was seen";
    // Clear has to reset both sides; if the earlier passed lines stayed, the matching pair below
    // would still be refused.
    program.Clear();
    program.AddCopied("G01 X1.");
    program.PassingLines().AddLine("G01 X1.");
    program.CheckMadeAgain();
    program.SaveToFile(dir / "held.nc");
    // No line break was set, so this also fixes the default, \r\n, and that the last line ends
    // with it.
    EXPECT_EQ(TempDir::Read(dir / "held.nc"), "G01 X1.\r\n");
}

// Replayed through the conversion's own writer, the plans give the same lines and figures:
// what is not kept of a plan is not needed for its chords.
TEST(ConvertedOnDemand, ReplayedPlansWriteTheSameProgram) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const auto held = ConvertHeld(c.text, c.tolerance, Choice(c.keep, c.rewrite));
        TStringList replayed;
        StringListSink sink(replayed);
        ChordPipeline pipeline(sink);
        held->program.Replay(pipeline);
        // Finish comes before the lines are counted, as it completes the pipeline and returns its
        // figures.
        const ChordStats stats = pipeline.Finish();
        ASSERT_EQ(replayed.Count(), held->written.lines.Count());
        for (int i = 0; i < replayed.Count(); ++i) {
            ASSERT_EQ(replayed[i], held->written.lines[i]) << "line " << i;
        }
        EXPECT_EQ(stats.arcs, held->report.chords.arcs);
        EXPECT_EQ(stats.chordLines, held->report.chords.chordLines);
        // Compared for exact equality: the same plans worked through the same arithmetic must give
        // the same value to the last bit.
        EXPECT_EQ(stats.maxDeviation, held->report.chords.maxDeviation);
    }
}

TEST(ConvertedOnDemand, ReadsInAnyOrder) {
    const Held& held = LongArc();
    const int count = held.program.Count();
    const ConvertedProgram::ArcLines longest = LongestArc(held.program);
    // The jumps below need room around the middle; a short arc would let them pass without a long
    // way to skip.
    ASSERT_GT(longest.count, 1000);
    const int middle = longest.first + longest.count / 2;
    const int closing = longest.first + longest.count - 1;

    std::vector<int> backwards;
    for (int i = count - 1; i >= 0; --i) {
        backwards.push_back(i);
    }
    // Steps one back, one and two forward, to the arc's first line, over its end into the
    // following line and back again, then to both ends of the program, so a cursor has to enter,
    // leave and re-enter the same arc.
    const std::vector<int> jumps = {middle,      middle - 1,  middle + 1, middle + 2, longest.first,
                                    closing,     closing + 1, closing,    0,          count - 1,
                                    middle + 10, middle,      1};
    const struct {
        const char* name;
        std::vector<int> indexes;
    } orders[] = {
        {"backwards", backwards},
        {"jumps into the long arc", jumps},
        {"at random", RandomIndexes(3000, count, 7)},
    };
    for (const auto& order : orders) {
        EXPECT_EQ(MisreadLines(held, order.indexes), 0) << order.name;
    }
}

TEST(ConvertedOnDemand, ThreadsReadWithCursorsOfTheirOwn) {
    const Held& held = LongArc();
    const int count = held.program.Count();
    std::vector<int> forwards;
    for (int i = 0; i < count; ++i) {
        forwards.push_back(i);
    }
    // Two readers in step and four at random make six threads on one program.
    std::vector<std::vector<int>> orders = {forwards, forwards};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        orders.push_back(RandomIndexes(2000, count, seed));
    }
    std::atomic<int> misread = 0;
    std::vector<std::thread> readers;
    // The threads hold references into orders, so it must be complete before the first one starts:
    // growing it later could move its elements.
    for (const std::vector<int>& order : orders) {
        readers.emplace_back([&held, &order, &misread] { misread += MisreadLines(held, order); });
    }
    // Joined before the sum is read and before orders goes out of scope.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(misread, 0);
}

// The tool path reads the converted program in pieces, one a thread: from the plans it draws
// what it draws from the lines.
TEST(ConvertedOnDemand, TheToolPathDrawsThePlansAsTheLines) {
    // Each round adds four lines, about 12000 in all, enough to divide among threads. The rounds
    // switch between G90 and G91, so a piece may begin in either mode. With i at 0 the tool goes
    // to X0, makes a half turn to X4, then a quarter turn by X-2 Y2.
    std::string text = "G90 G17 G00 X0 Y0 Z0\nG01 F500\n";
    for (int i = 0; i < 3000; ++i) {
        text += "G01 X" + std::to_string(i % 40) + " Y0\nG02 X" + std::to_string(i % 40 + 4) +
                " Y0 I2. J0\nG91 G03 X-2. Y2. R2.\nG90\n";
    }
    const auto held = ConvertHeld(text, 0.002);
    const StringListLines written(held->written.lines);
    const auto build = [&](const LineSource& lines, int threads) {
        ToolPathSource source;
        source.original = held->geometry.get();
        source.convertedLines = &lines;
        source.firstConvertedLines = held->firstLines;
        source.threads = threads;
        return BuildToolPath(source).converted;
    };
    const PathLayer fromLines = build(written, 1);
    // One vertex for each line and one for the start.
    ASSERT_EQ(fromLines.VertexCount(), written.Count() + 1);
    // One thread first, so that a fault in the plans can be told from a fault in joining the
    // pieces.
    for (const int threads : {1, 3}) {
        const PathLayer fromPlans = build(held->program, threads);
        ASSERT_EQ(fromPlans.VertexCount(), fromLines.VertexCount());
        for (int k = 0; k < fromLines.VertexCount(); ++k) {
            ASSERT_EQ(fromPlans.Style(k), fromLines.Style(k)) << threads << " " << k;
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_EQ(fromPlans.Vertex(k)[axis], fromLines.Vertex(k)[axis])
                    << threads << " " << k;
            }
        }
    }
}
