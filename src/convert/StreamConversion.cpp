#include "convert/StreamConversion.h"

#include "platform/LineReader.h"
#include "util/Text.h"

namespace chordmill {

StreamedProgram ConvertStreaming(kNcGeometry& geometry, const String& path, double tolerance,
                                 const MessagePump& pump, LineSink& converted,
                                 ConversionReport& report, const RowRead& rowRead,
                                 const ArcChoice& choice, ConvertedLines* follower) {
    LineReader reader(path);
    StreamedProgram program;
    const auto nextRow = [&](int& row) {
        if (row > 0 && row % kNcGeometry::kForgetEvery == 0) {
            geometry.ForgetRowsBefore(row);
        }
        std::string_view line;
        if (!reader.Next(line)) {
            return false;
        }
        if (pump) {
            pump();
        }
        row = geometry.AddBlock(line) - 1;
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
        return true;
    };
    ConvertRows(geometry, nextRow, tolerance, converted, report, choice, nullptr, follower);
    report.linesRead = geometry.GetCount() - 1;
    program.inch = geometry.IsInchProgram();
    return program;
}

}  // namespace chordmill
