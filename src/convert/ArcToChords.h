#pragma once

#include <string_view>

#include "convert/LineSink.h"
#include "interpreter/ArcMove.h"
#include "interpreter/Ncgeometry.h"
#include "platform/String.h"

namespace chordmill {

// What the chords of the arcs converted so far came to.
struct ChordStats {
    long long arcs = 0;
    long long chordLines = 0;
    double maxDeviation = 0.0;  // largest distance between an arc and a chord as printed
};

enum class ArcProblem {
    None,
    Unformable,     // radius 0 while the block moves in its plane
    NoStep,         // the tolerance gives no usable angle step for this radius
    TooManyChords,  // more than a million chords
    NotFinite,      // a position, centre or radius out of range
    NotAnArc,       // the row does not move on an arc
};

// Why an arc could not be converted, in words for the user.
String DescribeArcProblem(ArcProblem problem);
// The same with the block's figures where they tell more: an R word too short for the
// distance to the end point names both.
String DescribeArcProblem(const ArcMove& arc, std::string_view code, ArcProblem problem);

// Writes the G01 blocks that replace the arc of row to sink. Nothing is written when the
// answer is not ArcProblem::None.
ArcProblem ArcToChords(const kNcGeometry& geometry, int row, double tolerance, LineSink& sink,
                       ChordStats& stats);
// The same for an arc of the geometry with its block's code text (its line without comments)
// already at hand.
ArcProblem ArcToChords(const kNcGeometry& geometry, const ArcMove& arc, std::string_view code,
                       double tolerance, LineSink& sink, ChordStats& stats);

// How far the arc's end point lies off its circle, when that is more than controls accept;
// else 0.
double EndPointOffCircle(const ArcMove& arc);

}  // namespace chordmill
