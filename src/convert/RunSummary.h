#pragma once

#include "convert/ConvertBlocks.h"
#include "platform/String.h"

namespace chordmill {

// One line on what a run did: lines read, arcs converted, chord lines written, the largest
// chord deviation against the tolerance as typed, both in the program's unit, and the time
// taken.
String RunSummary(const ConversionReport& report, const String& tolerance, bool inch,
                  double seconds);

}  // namespace chordmill
