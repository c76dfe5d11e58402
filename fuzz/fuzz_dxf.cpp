// Arbitrary bytes as an NC program, drawn as read and as converted, the way the output files
// are made: no drawing may hold a number written as inf or nan, and the drawings made as the
// command line makes them (the original from the rows of the table it converts, the converted
// program from what the conversion hands over, its chords from the points they print) are the
// ones drawn from whole tables.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "convert/ConvertBlocks.h"
#include "convert/OutputFiles.h"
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

const std::string& DrawingPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_dxf_" + std::to_string(getpid()) + ".dxf"))
            .string();
    return path;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Draws with draw into a stream whose drawing ends with table's extents; answers its bytes.
template <typename Draw>
std::string StreamedBytes(kNcGeometry& table, const Draw& draw) {
    const kNcToDxf templates(&table, CHORDMILL_TEMPLATE_DIR);
    DxfStream stream(templates, DrawingPath());
    draw(stream);
    stream.Save(table);
    return FileBytes(DrawingPath());
}

std::string BytesOf(const TStringList& drawing) {
    std::string bytes;
    for (int entry = 0; entry < drawing.Count(); ++entry) {
        bytes.append(drawing[entry]).append("\r\n");
    }
    return bytes;
}

// The command line draws the original from the rows of the table it converts as they are
// read: the initial row first, where the drawing above read the initial-state text as a line.
// The two differ only where the conversion refuses a block, and nothing is written then: an
// arc on the first line has no known start in the table converted.
void CheckDrawingOfRows(const TStringList& texts, const TStringList& drawing) {
    kNcGeometry table;
    const std::string bytes = StreamedBytes(table, [&](DxfStream& stream) {
        stream.DrawRow(table, 0);
        for (int i = 1; i < texts.Count(); ++i) {
            stream.DrawRow(table, table.AddBlock(texts[i]) - 1);
        }
    });
    if (bytes != BytesOf(drawing)) {
        Violated("the original drawn from the rows of the table read is the one drawn anew", "");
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
    ConvertedDrawing convertedDrawing(DrawingPath(), CHORDMILL_TEMPLATE_DIR);
    try {
        ConvertBlocks(program, kTolerance, {}, sink, report, {}, nullptr, &convertedDrawing);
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
    if (!report.HasErrors()) {
        CheckDrawingOfRows(*program.GetTexts(), drawing);
    }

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
    convertedDrawing.Save();
    if (FileBytes(DrawingPath()) != BytesOf(drawing)) {
        Violated("the converted program drawn as it is converted is the one drawn from its lines",
                 "");
    }
    return 0;
}
