// Arbitrary bytes as an NC program, drawn as read and as converted, the way the output files
// are made: no drawing may hold a number written as inf or nan.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "convert/ConvertBlocks.h"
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
    return 0;
}
