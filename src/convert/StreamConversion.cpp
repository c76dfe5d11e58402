#include "convert/StreamConversion.h"

#include "convert/ChordPipeline.h"
#include "convert/ToleranceGuard.h"
#include "platform/LineReader.h"
#include "util/Text.h"

namespace chordmill {

namespace {

// Rows are forgotten in batches, so that freeing them costs little per row.
constexpr int kForgetEvery = 4096;

}  // namespace

StreamedProgram ConvertStreaming(kNcGeometry& geometry, const String& path, double tolerance,
                                 const MessagePump& pump, LineSink& converted,
                                 ConversionReport& report, const RowRead& rowRead,
                                 const ArcChoice& choice) {
    LineReader reader(path);
    // This thread reads and decides; the pipeline writes the lines and makes the chords.
    ChordPipeline chords(converted);
    BlockConverter converter(tolerance, chords, report, choice);
    StreamedProgram program;
    std::string_view line;
    try {
        while (reader.Next(line)) {
            if (pump) {
                pump();
            }
            const int row = geometry.AddBlock(line) - 1;
            if (row == 1) {
                // The first line has shown the file's line break, or there is no other line.
                // No line has reached converted yet, so it is set here.
                converted.SetLineBreak(reader.LineBreak());
            }
            if (rowRead) {
                rowRead(geometry, row);
            }
            if (!program.holdsBlock) {
                program.holdsBlock = !RemoveBlanks(line).empty();
            }
            converter.ConvertRow(geometry, row);
            if (row % kForgetEvery == 0) {
                geometry.ForgetRowsBefore(row);
            }
        }
    } catch (...) {
        // Converted may have failed on an earlier line: that failure came first.
        chords.Finish();
        throw;
    }
    converter.Finish();
    report.chords = chords.Finish();
    report.linesRead = geometry.GetCount() - 1;
    program.inch = geometry.IsInchProgram();
    return program;
}

}  // namespace chordmill
