#pragma once

#include "convert/ConvertBlocks.h"
#include "interpreter/Ncgeometry.h"
#include "platform/String.h"

namespace chordmill {

// An arc of fewer chord lines than this has lost its shape.
inline constexpr long long kFewChords = 4;
// Above these a tolerance is coarser than any finishing work needs.
inline constexpr double kCoarseMetricTolerance = 0.05;
inline constexpr double kCoarseInchTolerance = 0.0005;
inline constexpr double kMillimetresPerInch = 25.4;

// The symbol of the program's length unit: "in" for a G20 program, else "mm".
inline const char* LengthUnit(bool inch) {
    return inch ? "in" : "mm";
}

// Counts an arc just converted into chordLines lines for the guard.
void NoteChordCount(ConversionReport& report, const kNcGeometry& geometry, int row,
                    long long chordLines);

// The warning for a tolerance that flattens arcs: at least the radius of some arc, or above
// the coarse limit of the program's unit, both in that unit. Lists how many arcs came out with
// fewer than kFewChords chord lines, the first few by line. Empty when the tolerance is fine.
String ToleranceWarning(const ConversionReport& report, double tolerance, bool inch,
                        const String& file);

}  // namespace chordmill
