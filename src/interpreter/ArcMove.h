#pragma once

#include "interpreter/BlockRewriting.h"
#include "interpreter/Plane.h"

namespace chordmill {

// One block that moves the tool on an arc, as the interpreter worked it out: everything the
// conversion, the checks and the drawings need, so none of them reads the plane codes again.
// One is kept for every arc of a program: the fields are ordered so that none pads another.
struct ArcMove {
    int row = 0;
    // In absolute mode, an arc whose start the program leaves unknown cannot be converted:
    // the line that made it so (row 0 when the start is known) and why (below).
    int startUnknownRow = 0;
    // The line that set a mode in force that chords cannot follow (below).
    int chordlessSince = 0;
    Plane plane = Plane::XY;
    Frame frame = FrameOf(Plane::XY);
    double start[3]{};
    double end[3]{};
    double centre[3]{};  // meaningful on the plane's axes
    double radius = 0;
    // The values of the block's X, Y and Z words as read (carried where it has none): an
    // incremental arc's chords start from them.
    double axisWords[3]{};
    bool clockwise = false;
    bool fullCircle = false;   // ends where it starts: a whole turn
    bool helix = false;        // the block moves the axis normal to the plane
    bool incremental = false;  // G91
    bool blockDelete = false;  // the line starts with "/"
    UnknownCause startUnknownCause = UnknownCause::None;
    ChordlessMode chordless = ChordlessMode::None;
    // The block gives R and I/J/K, and they put the centre in different places.
    bool centresDisagree = false;
};

}  // namespace chordmill
