#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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

    void Add(const ChordStats& other) {
        arcs += other.arcs;
        chordLines += other.chordLines;
        maxDeviation = std::max(maxDeviation, other.maxDeviation);
    }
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
String DescribeArcProblem(const ArcMove& arc, std::string_view code, ArcProblem problem);

// All that the chords of one arc need, worked out from the table before they are written.
// It owns its texts, so the chords can be written after the table has forgotten the row.
struct ChordPlan {
    ArcMove arc;
    double startAngle = 0;   // in degrees, of the start seen from the centre
    double endRadius = 0;    // from the centre to the end point; the spiral's last radius
    double sweep = 0;        // in degrees, negative clockwise
    double step = 0;         // in degrees between chord points, signed as sweep
    long long points = 0;    // chord points before the closing line
    int endDecimals = 0;     // of the closing line
    double increments[3]{};  // that the closing line prints in G91
    String firstLead;        // what the first line has before its axis words
    String lead;             // the same for every other line
    String firstTail;        // what the first line has after its axis words
    String closingTail;      // what the closing line has after them, when it is not the first

    long long LineCount() const { return points + 1; }
};

// Plans the G01 blocks that replace an arc of the geometry, given its block's code text (its
// line without comments). The plan is only complete when the answer is ArcProblem::None.
ArcProblem PlanChords(const kNcGeometry& geometry, const ArcMove& arc, std::string_view code,
                      double tolerance, ChordPlan& plan);
// The words of an arc block that the lines replacing it carry, apart: before the first line's
// axis words (the block delete mark, then N and G words but G02/G03), after them (M, S, T, H,
// D words, then the comments, a ";" comment last), and the stops and ends (M00, M01, M02,
// M30, M60) that go on the last line.
struct ReplacementWords {
    String deletePrefix;
    String before;
    String after;
    String stops;
    String comments;
};
ReplacementWords ReplacementWordsOf(const kNcGeometry& geometry, const ArcMove& arc,
                                    std::string_view code);

// The first of the planned lines, made alone: the comment check needs it before the chords
// are written, perhaps on another thread.
String FirstChordLine(const ChordPlan& plan);
// Writes the planned lines to sink, as arc lines.
void WriteChords(const ChordPlan& plan, LineSink& sink, ChordStats& stats);

struct ChordLine;

// Makes the planned lines one after the other, as WriteChords writes them, for a reader that
// wants them one at a time. The plan must outlive it.
class ChordLineMaker {
  public:
    explicit ChordLineMaker(const ChordPlan& plan);
    ~ChordLineMaker();
    ChordLineMaker(const ChordLineMaker&) = delete;
    ChordLineMaker& operator=(const ChordLineMaker&) = delete;

    // Makes the next line; false after the closing line.
    bool Next();
    // The line made last; valid until the next call of Next.
    std::string_view Line() const;
    // The same with what it prints, as ForEachChordLine gives it.
    ChordLine Made() const;

  private:
    class Lines;
    std::unique_ptr<Lines> lines_;
    ChordStats stats_;  // the lines count into it; no one reads it
};

// The decimals of the chord points; the closing line may print more.
inline constexpr int kChordDecimals = 4;

// A planned line as it is made. The lines between the first and the closing one of an arc in
// absolute mode are plain feeds that print the same axes; for them the positions printed are
// given as numbers too, so that a drawing need not read them back from the text.
struct ChordLine {
    std::string_view text;
    bool inner = false;
    unsigned axes = 0;        // the axes printed, a bit per axis (X is bit 0)
    std::int64_t units[3]{};  // each printed position, in units of kChordDecimals
};
// Sets in point what a reader takes from the axes an inner line prints; false, leaving point
// as it was, where a printed position is beyond what it takes as the same number.
bool ReadPrintedPoint(const ChordLine& line, double point[3]);
// Whether the point a table read from an inner line is the one the line prints: then the
// lines after it, read the same way, may be taken from their points.
bool ReadsAsPrinted(const ChordLine& line, const double read[3]);
// Makes the planned lines one by one for visit, counting them into stats as WriteChords does.
void ForEachChordLine(const ChordPlan& plan, ChordStats& stats,
                      const std::function<void(const ChordLine&)>& visit);

// Whether the control finds no centre for the arc and stops: a radius of 0 where the block
// moves in its plane, or moves along the normal without a centre word. code is the block's.
bool HasNoCentre(const ArcMove& arc, std::string_view code);
// Whether code gives no I, J, K or R word at all, not even one the control computes.
bool NamesNoCentre(std::string_view code);

// The direction of the arc's start seen from its centre, and the angle it turns, in degrees
// (negative clockwise; a whole turn is 360).
double StartAngleDegrees(const ArcMove& arc);
double SweepDegrees(const ArcMove& arc);

// How far the arc's end point lies off its circle, when that is more than controls accept;
// else 0.
double EndPointOffCircle(const ArcMove& arc);

}  // namespace chordmill
