#include "convert/RunSummary.h"

#include "convert/ToleranceGuard.h"
#include "util/Counted.h"
#include "util/NumberText.h"

namespace chordmill {

String RunSummary(const ConversionReport& report, const String& tolerance, bool inch,
                  double seconds) {
    const String unit = LengthUnit(inch);
    String text = Counted(report.linesRead, "line", "lines") + " read, " +
                  Counted(report.chords.arcs, "arc", "arcs") + " converted, " +
                  Counted(report.chords.chordLines, "chord line", "chord lines") +
                  " written, largest chord deviation ";
    AppendReal(text, report.chords.maxDeviation, 6);
    // The rounding of the chord points may take a deviation a little past the tolerance.
    text += " " + unit + " (tolerance " + tolerance + " " + unit +
            "; chord points are rounded to 4 decimals), ";
    AppendReal(text, seconds, 2);
    return text + " s";
}

}  // namespace chordmill
