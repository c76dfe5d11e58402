#include "convert/RunSummary.h"

#include "util/NumberText.h"

namespace chordmill {

String RunSummary(const ConversionReport& report, const String& tolerance, double seconds) {
    String text = std::to_string(report.linesRead) + " lines read, " +
                  std::to_string(report.chords.arcs) + " arcs converted, " +
                  std::to_string(report.chords.chordLines) +
                  " chord lines written, largest chord deviation ";
    AppendReal(text, report.chords.maxDeviation, 6);
    text += " (tolerance " + tolerance + "), ";
    AppendReal(text, seconds, 2);
    return text + " s";
}

}  // namespace chordmill
