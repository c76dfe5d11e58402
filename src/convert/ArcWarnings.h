#pragma once

#include "convert/ConvertBlocks.h"
#include "platform/String.h"

namespace chordmill {

// The warnings about the arcs of a run, one "warning: ..." paragraph each, its lines as
// "file:line: reason: text"; empty when there are none. maxBlockRate is 0 when unchecked.
String ArcWarnings(const ArcFindings& findings, const String& file, double maxBlockRate);

// What became of the arcs, and the size of the converted program.
String ArcSummary(const ConversionReport& report);

}  // namespace chordmill
