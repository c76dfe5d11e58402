#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "convert/OutputFiles.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

const std::string kTemplates = std::string(CHORDMILL_BIN_DIR) + "/TempFile";

struct DrawingCase {
    const char* name;
    const char* program;
    bool converts = true;
};

// Programs whose chords the drawing may not take from their points alone: other planes and
// helices (an axis the chords do not print), incremental arcs, compensation (the layer), the
// words an arc's first and closing lines carry, a block delete mark, a canned cycle before,
// a tool change, positions of fifteen digits and an arc of more chords than are made ahead.
const DrawingCase kCases[] = {
    {"xy", "G90 G17 G21\nG00 X0 Y0 Z5\nG01 Z-1 F200\nG02 X10 Y0 I5 J0\nG03 X0 Y0 R5\n"},
    {"zx and yz", "G00 X0 Y3 Z0\nG18 G02 X10 Z0 I5 K0\nG19 G03 Y13 Z0 J5 K0\nG17 G01 X1\n"},
    {"helices", "G00 X5 Y0 Z0\nG17 G03 X5 Y0 Z-5 I-5 J0 F100\nG18 G02 X-5 Y2 Z0 I-5 K0\n"},
    {"incremental", "G00 X1 Y1\nG91 G02 X10 Y0 I5 J0 F100\nG03 X-10 Y0 R5\nG90 G01 X0\n"},
    {"compensation", "G00 X0 Y0\nG41 D1 G01 X1 Y0 F100\nG02 X11 Y0 I5 J0\nG40 G01 X20\n"},
    {"carried words",
     "G00 X0 Y0\nN10 G02 X10 Y0 I5 J0 F300 M08 S1200 (ARC)\nG03 X0 Y0 I-5 J0 M30\n"},
    {"block delete", "G00 X0 Y0\n/G02 X10 Y0 I5 J0 F100\nG03 X0 Y0 I-5 J0\n"},
    {"after a cycle", "G00 X0 Y0 Z5\nG81 X1 Y1 Z-2 R1 F100\nX2 Y2\nG80\nG02 X12 Y2 I5 J0\n"},
    {"tool change",
     "T1 M06\nG00 X0 Y0\nG02 X10 Y0 I5 J0 F100\nT2 M06\nG00 X50 Y50\nG03 X40 Y50 R5\n"},
    {"inch", "G20 G90\nG00 X0 Y0\nG02 X1 Y0 I0.5 J0 F10\n"},
    {"spiral", "G00 X0 Y0\nG02 X10.01 Y0 I5 J0 F100\n"},
    {"fifteen digits", "G00 X99999999999.5 Y0\nG02 X99999999999.5 Y10 I0 J5 F100\n"},
    {"long arc", "G00 X0 Y0\nG02 X0 Y0 I10000 J0 F100\nG01 X1\n"},
    {"polar", "G00 X0 Y0\nG16\nG02 X10 Y90 R5 F100\nG15\n", false},
};

// The converted program's drawing as it is made while converting, and as drawn from its
// lines read whole: the same bytes. Answers false when the run refused a block.
bool DrawsAsTheWholeLinesDo(const std::string& program, double tolerance, const TempDir& folder) {
    kNcGeometry table;
    TStringList lines;
    lines.AddText(program);
    try {
        table.ReadLines(lines);
    } catch (const RunError&) {
        return false;
    }
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertedDrawing drawing(folder / "streamed.dxf", kTemplates);
    ConvertBlocks(table, tolerance, {}, sink, report, {}, nullptr, &drawing);
    if (report.HasErrors()) {
        return false;
    }
    drawing.Save();

    kNcGeometry whole;
    whole.ReadLines(converted);
    TStringList wholeDrawing;
    kNcToDxf(&whole, kTemplates).MakeDxf(wholeDrawing);
    wholeDrawing.SaveToFile(folder / "whole.dxf");
    EXPECT_EQ(TempDir::Read(folder / "streamed.dxf"), TempDir::Read(folder / "whole.dxf"));
    return true;
}

TEST(ConvertedDrawing, DrawsTheChordsFromTheirPointsAsTheirLinesRead) {
    const MessageRecorder quiet;
    const TempDir folder;
    for (const DrawingCase& drawingCase : kCases) {
        for (const double tolerance : {0.002, 0.05}) {
            SCOPED_TRACE(std::string(drawingCase.name) + " at " + std::to_string(tolerance));
            EXPECT_EQ(DrawsAsTheWholeLinesDo(drawingCase.program, tolerance, folder),
                      drawingCase.converts);
        }
    }
}

}  // namespace
