#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "convert/ConversionJob.h"
#include "convert/ConvertBlocks.h"
#include "convert/ConvertedProgram.h"
#include "convert/FileSafety.h"
#include "convert/LineSink.h"
#include "convert/OutputFiles.h"
#include "convert/StreamConversion.h"
#include "convert/ToleranceGuard.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/OurPrograms.h"
#include "support/TempDir.h"
#include "support/WholeDrawings.h"

using namespace chordmill;

namespace {

struct SinkFailure {};

// Fails at a given line, as a full disk does.
class FailingSink : public LineSink {
  public:
    explicit FailingSink(int failAt) : failAt_(failAt) {}
    void AddLine(std::string_view) override {
        if (++seen_ == failAt_) {
            throw SinkFailure();
        }
    }

  private:
    int failAt_;
    int seen_ = 0;
};

// Half circles there and back, some sixty chord lines each at 0.002.
std::string HalfCircles(int count) {
    std::string program = "G90 G17 G21\nG00 X0 Y0 F100\n";
    for (int n = 0; n < count; ++n) {
        program += "G02 X10 Y0 I5 J0\nG03 X0 Y0 I-5 J0\n";
    }
    return program;
}

// Longer than the rows a table keeps the words of: incremental arcs, R arcs, feeds, sequence
// numbers and tools, whose words the conversion of each arc reads.
std::string LongMixedProgram() {
    std::string program = "G90 G17 G21\nT1 M06\nG00 X0 Y0 Z5 S8000 M03\n";
    for (int n = 0; n < kNcGeometry::kForgetEvery; ++n) {
        const std::string number = std::to_string(n);
        program += "N" + number + " G91 G03 X2. Y0 I1. J0 F" + std::to_string(100 + n % 7) + "\n";
        program += "G02 X-1. Y1. Z-0.1 R1. (STEP " + number + ")\n";
        program += "G90 G01 X" + number + ".5 Y-1.25 Z0\n";
        program += "G18 G03 X" + number + ".5 Z-1. I0 K-0.5\nG17\n";
    }
    return program;
}

struct Outcome {
    bool ended = false;  // the reading ended at unbalanced comment brackets
    TStringList converted;
    ConversionReport report;
};

std::vector<std::string> IssueTexts(const std::vector<BlockIssue>& issues) {
    std::vector<std::string> texts;
    for (const BlockIssue& issue : issues) {
        texts.push_back(std::to_string(issue.line) + ": " + issue.reason + ": " + issue.text);
    }
    return texts;
}

void ExpectSameRun(const Outcome& whole, const Outcome& streamed, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(whole.ended, streamed.ended);
    if (whole.ended) {
        return;  // nothing of such a run is used
    }
    EXPECT_EQ(whole.converted.LineBreak(), streamed.converted.LineBreak());
    ASSERT_EQ(whole.converted.Count(), streamed.converted.Count());
    for (int i = 0; i < whole.converted.Count(); ++i) {
        ASSERT_EQ(whole.converted[i], streamed.converted[i]) << "line " << i;
    }
    EXPECT_EQ(whole.report.linesRead, streamed.report.linesRead);
    EXPECT_EQ(whole.report.chords.arcs, streamed.report.chords.arcs);
    EXPECT_EQ(whole.report.chords.chordLines, streamed.report.chords.chordLines);
    EXPECT_EQ(whole.report.chords.maxDeviation, streamed.report.chords.maxDeviation);
    EXPECT_EQ(whole.report.errorCount, streamed.report.errorCount);
    EXPECT_EQ(IssueTexts(whole.report.errors), IssueTexts(streamed.report.errors));
    EXPECT_EQ(whole.report.warningCount, streamed.report.warningCount);
    EXPECT_EQ(IssueTexts(whole.report.warnings), IssueTexts(streamed.report.warnings));
    EXPECT_EQ(whole.report.coarseArcCount, streamed.report.coarseArcCount);
    EXPECT_EQ(IssueTexts(whole.report.coarseArcs), IssueTexts(streamed.report.coarseArcs));
    EXPECT_EQ(whole.report.smallestRadius, streamed.report.smallestRadius);
}

// Streaming must convert every program of ours exactly as reading it whole does, and see in
// passing what the command line asks of the whole table.
TEST(StreamedConversion, ConvertsEveryProgramAsTheWholeTableDoes) {
    const MessageRecorder quiet;
    const TempDir dir;
    std::vector<ProgramPath> paths = OurPrograms();
    paths.emplace_back(dir.Write("long.nc", LongMixedProgram()));
    for (const auto& path : paths) {
        for (const double tolerance : {0.002, 0.1}) {
            Outcome whole;
            kNcGeometry table;
            try {
                table.ReadFile(path, nullptr, {}, {});
                StringListSink sink(whole.converted);
                ConvertBlocks(table, tolerance, {}, sink, whole.report);
            } catch (const RunError&) {
                whole.ended = true;
            }

            Outcome streamed;
            TStringList read;
            StreamedProgram program;
            kNcGeometry geometry;
            try {
                StringListSink sink(streamed.converted);
                program = ConvertStreaming(
                    geometry, path, tolerance, {}, sink, streamed.report,
                    [&read](const kNcGeometry& table, int row) { read.Add(table.GetText(row)); });
            } catch (const RunError&) {
                streamed.ended = true;
            }
            ExpectSameRun(whole, streamed, path.string() + " at " + std::to_string(tolerance));
            if (!whole.ended) {
                EXPECT_EQ(program.holdsBlock, !HoldsNoBlock(*table.GetTexts())) << path;
                EXPECT_EQ(program.inch, table.IsInchProgram()) << path;
                TStringList lines;
                lines.LoadFromFile(path);
                ASSERT_EQ(read.Count(), lines.Count()) << path;
                for (int i = 0; i < lines.Count(); ++i) {
                    EXPECT_EQ(read[i], lines[i]) << path << " line " << i;
                }
            }
        }
    }
}

// The program draws while it converts: the original from the rows of the table it converts,
// the converted program from its lines. Both drawings must be those that drawing the two
// whole programs makes, also past the rows the conversion forgets; and the window, which
// draws a program it holds whole, writes them too.
TEST(StreamedConversion, DrawsWhatDrawingTheWholeProgramsDraws) {
    const MessageRecorder quiet;
    const TempDir dir;
    std::vector<std::string> paths = {dir.Write("long.nc", HalfCircles(3000) + "G01 X5 Y-5\n")};
    for (const auto& path : OurPrograms()) {
        paths.push_back(path.string());
    }
    int drawn = 0;
    for (const std::string& path : paths) {
        OutputNames names = NamesForInput(path);
        names.workingFolder = dir.path().string();
        kNcGeometry table;
        TStringList converted;
        ConvertedProgram held;
        try {
            table.ReadFile(path, nullptr, {}, {});
            StringListSink sink(converted);
            ConversionReport report;
            ConvertBlocks(table, 0.01, {}, sink, report, {}, nullptr, &held);
            if (report.HasErrors()) {
                continue;
            }
        } catch (const RunError&) {
            continue;
        }
        names.originalDxfName = "whole.dxf";
        names.convertedDxfName = "whole_R.dxf";
        WriteWholeDrawings(*table.GetTexts(), converted, names);

        names.originalDxfName = "streamed.dxf";
        names.convertedDxfName = "streamed_R.dxf";
        kNcGeometry streamedTable;
        std::size_t written = 0;
        ConversionJob(names, 0.01, {}, {})
            .ConvertToFiles(streamedTable, dir / "streamed.nc", true, written);
        ASSERT_EQ(written, 3u) << path;
        EXPECT_EQ(TempDir::Read(dir / "streamed.dxf"), TempDir::Read(dir / "whole.dxf")) << path;
        EXPECT_EQ(TempDir::Read(dir / "streamed_R.dxf"), TempDir::Read(dir / "whole_R.dxf"))
            << path;

        names.originalDxfName = "held.dxf";
        names.convertedDxfName = "held_R.dxf";
        WriteDxfFiles(*table.GetTexts(), held, names);
        EXPECT_EQ(TempDir::Read(dir / "held.dxf"), TempDir::Read(dir / "whole.dxf")) << path;
        EXPECT_EQ(TempDir::Read(dir / "held_R.dxf"), TempDir::Read(dir / "whole_R.dxf")) << path;
        ++drawn;
    }
    EXPECT_GE(drawn, 10);
}

// The chords are written on a second thread: what converted throws there reaches the caller,
// also when the reading fails further on, as it would with everything on one thread. The last
// line is written only after the reading ended.
TEST(StreamedConversion, WhatConvertedThrowsReachesTheCaller) {
    const TempDir dir;
    const std::string arcs = HalfCircles(2000);
    TStringList converted;
    {
        kNcGeometry geometry;
        StringListSink sink(converted);
        ConversionReport report;
        ConvertStreaming(geometry, dir.Write("arcs.nc", arcs), 0.002, {}, sink, report);
    }
    const int lines = converted.Count();
    for (const std::string ending : {"", "(closed twice))\nG01 X1\n"}) {
        const std::string path = dir.Write("arcs.nc", arcs + ending);
        for (const int failAt : {1, 3, lines / 2, lines}) {
            kNcGeometry geometry;
            FailingSink sink(failAt);
            ConversionReport report;
            EXPECT_THROW(ConvertStreaming(geometry, path, 0.002, {}, sink, report), SinkFailure)
                << "failing at line " << failAt << " of a program ending in \"" << ending << '"';
        }
    }
}

// A stop ends a streamed run while the second thread still has chords to make, and puts no
// file in place.
TEST(StreamedConversion, StopsWhenAsked) {
    const TempDir dir;
    const std::string path = dir.Write("arcs.nc", HalfCircles(2000));
    const std::string target = dir / "out.nc";
    std::stop_source stop;
    int rows = 0;
    ConversionJob job(NamesForInput(path), 0.002, stop.get_token(), [&rows, &stop] {
        if (++rows == 1000) {
            stop.request_stop();
        }
    });
    kNcGeometry table;
    std::size_t written = 0;
    try {
        job.ConvertToFiles(table, target, false, written);
        ADD_FAILURE() << "the run did not stop";
    } catch (const RunError& error) {
        EXPECT_EQ(error.kind(), RunError::Kind::Stopped);
    }
    EXPECT_EQ(rows, 1000);
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
