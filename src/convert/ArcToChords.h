#pragma once

#include "convert/LineSink.h"
#include "interpreter/Ncgeometry.h"
#include "platform/String.h"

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
};

// Why an arc could not be converted, in words for the user.
String DescribeArcProblem(ArcProblem problem);
// The same with the block's figures where they tell more: an R word too short for the
// distance to the end point names both.
String DescribeArcProblem(const kNcGeometry& geometry, int row, std::string_view code,
                          ArcProblem problem);

// Writes the G01 blocks that replace the arc of row (2 or more) to sink. Nothing is written
// when the answer is not ArcProblem::None.
ArcProblem ArcToChords(const kNcGeometry& geometry, int row, double tolerance, LineSink& sink,
                       ChordStats& stats);
// The same with the block's code text (its line without comments) already at hand.
ArcProblem ArcToChords(const kNcGeometry& geometry, int row, const String& code, double tolerance,
                       LineSink& sink, ChordStats& stats);

// A block whose end point lies off its circle by more than controls accept.
bool EndPointOffCircle(const kNcGeometry& geometry, int row);
// How far the end point lies off the circle, in the program's unit; 0 without a radius.
double EndPointDistanceOffCircle(const kNcGeometry& geometry, int row);

// A G02/G03 row with a radius whose end point is its start point: a whole turn.
bool IsFullCircle(const kNcGeometry& geometry, int row);
