#pragma once

#include "convert/ConvertBlocks.h"
#include "platform/String.h"

namespace chordmill {

// One line on what a run did: lines read, arcs converted, chord lines written, the largest
// chord deviation against the tolerance as typed, and the time taken.
String RunSummary(const ConversionReport& report, const String& tolerance, double seconds);

}  // namespace chordmill
