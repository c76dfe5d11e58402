#pragma once

#include <functional>

#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Progress.h"
#include "platform/String.h"

namespace chordmill {

// What a streamed conversion learnt of the program besides its report.
struct StreamedProgram {
    bool holdsBlock = false;  // some line holds more than blanks
    bool inch = false;        // its first G20 or G21 word is G20
};

// Sees each row of the table as soon as it is read.
using RowRead = std::function<void(const kNcGeometry& geometry, int row)>;

// Reads the program at path line by line into geometry and converts each block as soon as it
// is read, so that memory does not grow with the program: geometry keeps only the rows that
// the next blocks look back at. The converted lines reach converted on a second thread, which
// also makes the chords, and from there to follower as well, when given; every row read is also
// passed to rowRead, when given, on the calling thread. The pump runs once per row on the calling
// thread. Throws FileError when the file cannot be read, and a RunError when a line follows one
// with unbalanced comment delimiters, as reading does.
StreamedProgram ConvertStreaming(kNcGeometry& geometry, const String& path, double tolerance,
                                 const MessagePump& pump, LineSink& converted,
                                 ConversionReport& report, const RowRead& rowRead = {},
                                 const ArcChoice& choice = {}, ConvertedLines* follower = nullptr);

}  // namespace chordmill
