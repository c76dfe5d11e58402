// Arbitrary bytes as an NC program, drawn as read and as converted, the way the output files
// are made: no drawing may hold a number written as inf or nan, and the drawing made line by
// line as the command line makes it (runs of straight feeds read as their last line) is the
// one drawn from the whole table.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "convert/ConvertBlocks.h"
#include "dxf/DxfStream.h"
#include "dxf/Nctodxf.h"

using namespace chordmill;

namespace {

constexpr double kTolerance = 0.002;

void CheckDrawing(const TStringList& drawing) {
    for (int entry = 0; entry < drawing.Count(); ++entry) {
        if (HasNonFiniteText(drawing[entry])) {
            Violated("no number in a drawing is written as inf or nan", drawing[entry]);
        }
    }
}

void CheckStreamedDrawing(const TStringList& lines, const TStringList& drawing) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_dxf_" + std::to_string(getpid()) + ".dxf"))
            .string();
    kNcGeometry streamed;
    const kNcToDxf templates(&streamed, CHORDMILL_TEMPLATE_DIR);
    DxfStream stream(templates, path);
    for (int i = 0; i < lines.Count(); ++i) {
        stream.ReadLine(streamed, lines[i]);
    }
    stream.Save(streamed);
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string expected;
    for (int entry = 0; entry < drawing.Count(); ++entry) {
        expected.append(drawing[entry]).append("\r\n");
    }
    if (bytes.str() != expected) {
        Violated("the drawing made line by line is the one drawn from the whole table", "");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TStringList lines;
    lines.AddText(AsText(data, size));
    kNcGeometry program;
    if (!ReadProgram(lines, program)) {
        return 0;
    }
    TStringList converted;
    BoundedListSink sink(converted, kOutputLineLimit);
    ConversionReport report;
    try {
        ConvertBlocks(program, kTolerance, {}, sink, report);
    } catch (const OutputTooLarge&) {
        return 0;
    }

    // The original is drawn from its texts with the initial state first, as it is written.
    kNcGeometry drawn;
    kNcToDxf writer(&drawn, CHORDMILL_TEMPLATE_DIR);
    TStringList drawing;
    if (!ReadProgram(*program.GetTexts(), drawn)) {
        Violated("a program read once reads again", "");
    }
    writer.MakeDxf(drawing);
    CheckDrawing(drawing);
    CheckStreamedDrawing(*program.GetTexts(), drawing);

    drawn.Reset();
    drawing.Clear();
    if (!ReadProgram(converted, drawn)) {
        // Only a rejected block can leave a comment open in the converted lines.
        if (!report.HasErrors()) {
            Violated("the converted program balances its comments", "");
        }
        return 0;
    }
    writer.MakeDxf(drawing);
    CheckDrawing(drawing);
    CheckStreamedDrawing(converted, drawing);
    return 0;
}
