#include "convert/ArcToChords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "convert/CircleWalk.h"
#include "nc/Ncword.h"
#include "plane/Gline.h"
#include "plane/PlaneMath.h"
#include "util/NumberText.h"
#include "util/Text.h"
#include "util/UnitsText.h"

namespace chordmill {

namespace {

constexpr int kMaxEndDecimals = 9;
constexpr double kMaxChords = 1e6;
// Positions beyond this are not machine positions; printing them in whole units could overflow.
constexpr double kLargestPosition = 1e11;
// Whole units that still fit a 64-bit integer with room to spare.
constexpr double kLargestUnits = 9e17;
// How far rounding to the chord decimals can move a point in the plane.
const double kRoundingShift = 0.5 * std::sqrt(2.0) / kPowersOfTen[kChordDecimals];
// The printed chords stay within this multiple of the tolerance.
constexpr double kToleranceSlack = 1.05;

using Arc = ArcMove;

bool InRange(double value) {
    return std::fabs(value) <= kLargestPosition;
}

bool ArcInRange(const Arc& arc) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!InRange(arc.start[axis]) || !InRange(arc.end[axis]) || !InRange(arc.centre[axis])) {
            return false;
        }
    }
    return InRange(arc.radius);
}

bool MovesInPlane(const Arc& arc) {
    return arc.start[arc.frame.u] != arc.end[arc.frame.u] ||
           arc.start[arc.frame.v] != arc.end[arc.frame.v];
}

// Whether code gives an arc centre: an I, J, K or R word.
bool NamesCentre(std::string_view code) {
    static constexpr ByteSet kCentreLetters("IJKR");
    for (std::size_t at = kCentreLetters.FindIn(code); at != std::string_view::npos;
         at = kCentreLetters.FindIn(code, at + 1)) {
        if (!ValueTextAt(code, at + 1).empty()) {
            return true;
        }
    }
    return false;
}

// The decimals that print value exactly: a position that sums of increments or an earlier
// block left with more than four must not be moved by the closing line.
int DecimalsOf(double value) {
    int decimals = kChordDecimals;
    while (decimals < kMaxEndDecimals) {
        const double scaled = value * kPowersOfTen[decimals];
        if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-6 + std::fabs(scaled) * 1e-15) {
            break;
        }
        ++decimals;
    }
    return decimals;
}

// Decimals of the block's own X, Y and Z words and of the values the closing line prints
// (the end point, or the increments to it), so the end point keeps what was programmed.
int EndDecimals(std::string_view code, const Arc& arc, const double (&printed)[3]) {
    int decimals = kChordDecimals;
    for (const int axis : {arc.frame.u, arc.frame.v, arc.frame.normal}) {
        if (axis != arc.frame.normal || arc.helix) {
            decimals = std::max(decimals, DecimalsOf(printed[axis]));
        }
    }
    for (char letter : kAxisLetters) {
        const std::size_t at = code.find(letter);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view value = ValueTextAt(code, at + 1);
        const std::size_t point = value.find('.');
        if (point != std::string_view::npos) {
            decimals = std::max(decimals, static_cast<int>(value.size() - point - 1));
        }
    }
    decimals = std::min(decimals, kMaxEndDecimals);
    double largest = 0;
    for (int axis = 0; axis < 3; ++axis) {
        largest = std::max({largest, std::fabs(arc.end[axis]), std::fabs(arc.start[axis])});
    }
    while (decimals > kChordDecimals && largest * kPowersOfTen[decimals] >= kLargestUnits) {
        --decimals;
    }
    return decimals;
}

// The block delete mark of the line ("/", or "/2" for a numbered switch), for every line that
// replaces it; empty when the block is always run.
std::string_view BlockDeletePrefix(std::string_view line) {
    const std::size_t slash = line.find('/');
    std::size_t end = slash + 1;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
        ++end;
    }
    return line.substr(slash, end - slash);
}

// The angle step: its chord strays from the arc by the tolerance, less what rounding the
// points to four decimals may add where that would take the chords past the tolerance.
double StepDegrees(double radius, double tolerance) {
    const double sagitta = std::min(tolerance, kToleranceSlack * tolerance - kRoundingShift);
    return 2 * ToDegree(std::acos((radius - sagitta) / radius));
}

// The words of the arc block that the chord lines carry besides the chords themselves: N and G
// words (other than G02/G03) before the first chord, M, S, T, H, D words and comments after
// it; but the stops and ends (M00, M01, M02, M30, M60), which controls run once the block's
// move is done, go after the closing chord.
struct CarriedWords {
    String before;
    String after;
    String afterMotion;
};

bool ActsAfterMotion(std::string_view mValue) {
    const int number = TruncateToInt(ValueOfText(mValue));
    return number == 0 || number == 1 || number == 2 || number == 30 || number == 60;
}

void AppendWord(String& words, std::string_view word) {
    if (word.empty()) {
        return;
    }
    if (!words.empty()) {
        words += ' ';
    }
    words += word;
}

// The block's comments are not among them; they end the line they go on. Written is the code
// as written, in its own case: the words are carried from it.
CarriedWords CarriedWordsOf(std::string_view code, std::string_view written) {
    CarriedWords words;
    String sequence;
    static constexpr ByteSet kCarriedLetters("NGMSTHD");
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char letter = code[at];
        if (!kCarriedLetters.Holds(letter)) {
            continue;
        }
        const std::string_view value = ValueTextAt(code, at + 1);
        if (value.empty()) {
            continue;
        }
        std::size_t length = 1 + value.size();
        if (letter == 'G' && value == "54.1") {
            // Its P goes with it, blanks between included: without P it selects offset 1.
            std::size_t p = at + length;
            while (p < code.size() && code[p] == ' ') {
                ++p;
            }
            if (p < code.size() && code[p] == 'P') {
                length = p + 1 + ValueTextAt(code, p + 1).size() - at;
            }
        }
        const std::string_view word = written.substr(at, length);
        at += length - 1;
        if (letter == 'G') {
            const int number = TruncateToInt(ValueOfText(value));
            if (number != 2 && number != 3) {
                words.before += word;
            }
        } else if (letter == 'N') {
            sequence += word;
        } else if (letter == 'M' && ActsAfterMotion(value)) {
            AppendWord(words.afterMotion, word);
        } else {
            AppendWord(words.after, word);
        }
    }
    // The sequence number leads wherever the block wrote it.
    words.before.insert(0, sequence);
    return words;
}

// Rounds a point coordinate that may lie up to error (above 0) off its exact value to chord
// units, as the exact value prints: printed is the coordinate less origin. False where the
// two could print otherwise.
bool RoundAsExact(double coordinate, double origin, double error, std::int64_t& units) {
    const double printed = coordinate - origin;
    const double scaled = printed * kPowersOfTen[kChordDecimals];
    if (!(std::fabs(scaled) < 0x1p52)) {
        return false;
    }
    // Below 2^52 the conversion truncates exactly, without the call std::trunc makes.
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = std::fabs(scaled - static_cast<double>(whole));
    // The subtraction and the scaling round too, by half a unit in their last place.
    const double slack = (error + (std::fabs(coordinate) + std::fabs(origin)) * 2.3e-16) *
                             kPowersOfTen[kChordDecimals] +
                         std::fabs(scaled) * 2.3e-16;
    if (!(std::fabs(fraction - 0.5) > slack)) {
        return false;
    }
    // Clear of the half, the exact value rounds the way the scaled one does.
    units = fraction > 0.5 ? whole + (scaled < 0 ? -1 : 1) : whole;
    return true;
}

double Hypot2(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// A chord's end as printed, in the plane: the arc's radius there, and how far off it the end
// lies, which the chord after it shares.
struct ChordEnd {
    ChordEnd(const Arc& arc, double u, double v, double radius)
        : u(u),
          v(v),
          radius(radius),
          off(std::fabs(Hypot2(u - arc.centre[arc.frame.u], v - arc.centre[arc.frame.v]) -
                        radius)) {}
    double u, v, radius, off;
};

// How far the chord p-q, as printed, and the arc that spans the given angle between its ends
// stray from each other: at the chord's ends off the circle, where the chord passes nearest
// the centre, or, for an arc of more than half a turn, where it bulges away beyond the centre.
// On a spiral the ends have radii of their own. Its chords tilt: they pass nearest
// the centre short of their middle, but stray farthest near the middle, where the spiral's
// radius is about the mean. The bounds for long chords take the larger radius.
double ChordDeviation(const Arc& arc, const ChordEnd& p, const ChordEnd& q, double span) {
    const double cu = arc.centre[arc.frame.u];
    const double cv = arc.centre[arc.frame.v];
    const double r = std::max(p.radius, q.radius);
    const double atEnds = std::max(p.off, q.off);
    const double du = q.u - p.u;
    const double dv = q.v - p.v;
    const double lengthSquared = du * du + dv * dv;
    if (lengthSquared == 0) {
        // A chord of no length leaves out the whole arc: its far end, or the circle's far side.
        return std::max(atEnds, 2 * r * std::sin(ToRadian(std::min(span, 180.0)) / 2));
    }
    if (span > 180) {
        // No point of the arc is farther than this from the chord's middle.
        return std::max(atEnds, r + Hypot2((p.u + q.u) / 2 - cu, (p.v + q.v) / 2 - cv));
    }
    // A short chord whose ends are rounded may point past the centre's foot; it then comes
    // nearest the centre at an end, which is counted already.
    const double foot = ((cu - p.u) * du + (cv - p.v) * dv) / lengthSquared;
    if (!(foot > 0 && foot < 1)) {
        return atEnds;
    }
    // The centre's distance from the chord, on the side away from the arc. Rounding can carry
    // a chord of nearly half a turn across the centre, which the direction of travel shows;
    // a very short closing chord may run backwards, so there the distance alone counts.
    const double leftOfChord = (du * (cv - p.v) - dv * (cu - p.u)) / std::sqrt(lengthSquared);
    const double inside =
        span > 90 ? (arc.clockwise ? -leftOfChord : leftOfChord) : std::fabs(leftOfChord);
    const double nearest = p.radius + (q.radius - p.radius) * foot - inside;
    // Below a micrometre of change per chord the two differ by less than 2e-9, even at the
    // finest tolerance.
    if (std::fabs(q.radius - p.radius) <= 1e-6) {
        return std::max(atEnds, nearest);
    }
    const double atMiddle =
        (p.radius + q.radius) / 2 - Hypot2((p.u + q.u) / 2 - cu, (p.v + q.v) / 2 - cv);
    return std::max({atEnds, nearest, atMiddle});
}

// Builds the chord lines: positions as printed, absolute or as increments of the printed
// positions, so that the increments of an arc add up exactly to the programmed one.
class ChordWriter {
  public:
    ChordWriter(const Arc& arc, std::string_view lead)
        : arc_(arc),
          incremental_(arc.incremental),
          lead_(lead),
          printed_(arc, arc.start[arc.frame.u], arc.start[arc.frame.v], arc.radius) {
        // The plane's two axes, and the third along a helix, in the order X, Y, Z.
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == arc.frame.u || axis == arc.frame.v || arc.helix) {
                writtenAxes_[writtenCount_++] = axis;
                axes_ |= 1u << axis;
            }
        }
    }

    // The axes every line prints, a bit per axis, and the units of the last point printed.
    unsigned Axes() const { return axes_; }
    const std::int64_t* PrintedUnits() const { return printedUnits_; }

    // A line between the first and the closing one: the lead, the point and a blank.
    void WriteInnerLine(const double point[3], const std::int64_t planeUnits[3]) {
        // The lead stays in place from one inner line to the next.
        if (inner_.empty()) {
            inner_.resize(lead_.size() + kPointTextRoom + 1);
            lead_.copy(inner_.data(), lead_.size());
        }
        char* end =
            WritePoint(inner_.data() + lead_.size(), point, kChordDecimals, nullptr, planeUnits);
        *end++ = ' ';
        lineView_ = std::string_view(inner_.data(), static_cast<std::size_t>(end - inner_.data()));
    }

    // The first and the closing line: any lead and tails.
    void BeginLine(std::string_view lead) { line_.assign(lead); }
    void AppendPoint(const double point[3], int decimals, const double* increments,
                     const std::int64_t* planeUnits) {
        char text[kPointTextRoom];
        line_.append(text, static_cast<std::size_t>(
                               WritePoint(text, point, decimals, increments, planeUnits) - text));
    }
    void Append(std::string_view text) { line_ += text; }
    void EndLineText() { lineView_ = line_; }

    // radius: the arc's at the point just written.
    void EndLine(double span, double radius, ChordStats& stats) {
        ++stats.chordLines;
        const ChordEnd end(arc_, lastU_, lastV_, radius);
        stats.maxDeviation =
            std::max(stats.maxDeviation, ChordDeviation(arc_, printed_, end, span));
        printed_ = end;
    }

    std::string_view Line() const { return lineView_; }

  private:
    static constexpr std::size_t kPointTextRoom = 3 * (2 + kUnitsTextRoom);

    // Writes the axis words of a point at out and answers their end; keeps the point as
    // printed, in the plane. planeUnits, where given, holds the plane's two coordinates
    // rounded already to chord units, less the arc's start in an incremental program.
    char* WritePoint(char* out, const double point[3], int decimals, const double* increments,
                     const std::int64_t* planeUnits) {
        char* end = out;
        double printed[3] = {0, 0, 0};
        for (int i = 0; i < writtenCount_; ++i) {
            const int axis = writtenAxes_[i];
            if (i > 0) {
                *end++ = ' ';
            }
            *end++ = kAxisLetters[axis];
            const bool rounded =
                planeUnits != nullptr && (axis == arc_.frame.u || axis == arc_.frame.v);
            std::int64_t units = 0;
            if (incremental_) {
                // The increment from the last printed position, in whole printed units.
                const std::int64_t scale = ScaleBetween(decimals);
                std::int64_t target = 0;
                if (rounded) {
                    target = planeUnits[axis];
                } else if (increments != nullptr) {
                    RoundToUnits(increments[axis], decimals, target);
                } else {
                    RoundToUnits(point[axis] - arc_.start[axis], decimals, target);
                }
                units = target - offsetUnits_[axis] * scale;
                offsetUnits_[axis] = target / scale;
                printed[axis] =
                    arc_.start[axis] + static_cast<double>(target) / kPowersOfTen[decimals];
            } else {
                if (rounded) {
                    units = planeUnits[axis];
                } else {
                    RoundToUnits(point[axis], decimals, units);
                }
                printed[axis] = static_cast<double>(units) / kPowersOfTen[decimals];
            }
            end = WriteUnits(end, units, decimals);
            printedUnits_[axis] = units;
        }
        lastU_ = printed[arc_.frame.u];
        lastV_ = printed[arc_.frame.v];
        return end;
    }

    // Chord points are printed with four decimals; the closing line may use more.
    static std::int64_t ScaleBetween(int decimals) {
        return static_cast<std::int64_t>(kPowersOfTen[decimals - kChordDecimals]);
    }

    const Arc& arc_;
    const bool incremental_;
    const std::string_view lead_;
    int writtenAxes_[3]{};
    int writtenCount_ = 0;
    unsigned axes_ = 0;
    std::int64_t printedUnits_[3]{};
    String inner_;  // the inner lines' lead, then the current one's words
    String line_;   // the first or the closing line
    std::string_view lineView_;
    std::int64_t offsetUnits_[3]{};  // printed increments so far, in chord units
    ChordEnd printed_;               // the last point written
    double lastU_ = 0, lastV_ = 0;
};

// An end point off the arc's circle makes controls move on a spiral whose radius changes
// evenly with the angle turned, from the start's to the end's: the scale it grows by per
// degree.
double SpiralGrowth(const ChordPlan& plan) {
    if (!(plan.arc.radius > 0) || plan.sweep == 0) {
        return 0;
    }
    return (plan.endRadius / plan.arc.radius - 1) / plan.sweep;
}

// Makes the planned lines one after the other, the closing line last.
class ChordLines {
  public:
    explicit ChordLines(const ChordPlan& plan)
        : plan_(plan),
          arc_(plan.arc),
          writer_(plan.arc, plan.lead),
          walk_(arc_.centre[arc_.frame.u], arc_.centre[arc_.frame.v], arc_.radius, plan.startAngle,
                plan.step, SpiralGrowth(plan), std::max(1.0, plan.endRadius / arc_.radius)),
          point_{arc_.start[kAxisX], arc_.start[kAxisY], arc_.start[kAxisZ]} {}

    // Makes the next line; false after the closing line.
    bool Next(ChordStats& stats) {
        if (made_ == plan_.LineCount()) {
            return false;
        }
        ++made_;
        const bool first = made_ == 1;
        if (made_ <= plan_.points) {
            WalkToNextPoint();
            if (first) {
                writer_.BeginLine(plan_.firstLead);
                writer_.AppendPoint(point_, kChordDecimals, nullptr, pointUnits_);
                writer_.Append(plan_.firstTail);
                writer_.EndLineText();
            } else {
                writer_.WriteInnerLine(point_, pointUnits_);
            }
            writer_.EndLine(std::fabs(plan_.step), walk_.Radius(), stats);
            return true;
        }
        // The closing line goes to the programmed end point, with the block's own precision.
        writer_.BeginLine(first ? plan_.firstLead : plan_.lead);
        writer_.AppendPoint(arc_.end, plan_.endDecimals,
                            arc_.incremental ? plan_.increments : nullptr, nullptr);
        if (first) {
            writer_.Append(plan_.firstTail);
        }
        writer_.Append(plan_.closingTail);
        writer_.EndLineText();
        writer_.EndLine(
            std::fabs(plan_.sweep) - static_cast<double>(plan_.points) * std::fabs(plan_.step),
            plan_.endRadius, stats);
        return true;
    }

    std::string_view Line() const { return writer_.Line(); }

    // The line just made, with what an inner line of an absolute arc prints.
    ChordLine Made() const {
        ChordLine line;
        line.text = writer_.Line();
        line.inner = made_ > 1 && made_ <= plan_.points && !arc_.incremental;
        if (line.inner) {
            line.axes = writer_.Axes();
            std::copy(writer_.PrintedUnits(), writer_.PrintedUnits() + 3, line.units);
        }
        return line;
    }

  private:
    // Each chord point is the circle point in the direction of its accumulated angle. Taken
    // straight from the angle's cosine and sine it stays on the circle to the last bit,
    // wherever the centre lies; the walk gets there by turns, and where a turned point lies
    // too near a rounding boundary to be sure of its printed digits, it takes the exact one.
    void WalkToNextPoint() {
        const int u = arc_.frame.u;
        const int v = arc_.frame.v;
        const double originU = arc_.incremental ? arc_.start[u] : 0;
        const double originV = arc_.incremental ? arc_.start[v] : 0;
        walk_.Next();
        const double error = walk_.ErrorBound();
        const bool rounded = error != 0 &&
                             RoundAsExact(walk_.U(), originU, error, pointUnits_[u]) &&
                             RoundAsExact(walk_.V(), originV, error, pointUnits_[v]);
        if (!rounded) {
            if (error != 0) {
                walk_.TakeExact();
            }
            RoundToUnits(walk_.U() - originU, kChordDecimals, pointUnits_[u]);
            RoundToUnits(walk_.V() - originV, kChordDecimals, pointUnits_[v]);
        }
        point_[u] = walk_.U();
        point_[v] = walk_.V();
        if (arc_.helix) {
            const int normal = arc_.frame.normal;
            point_[normal] =
                arc_.start[normal] + (arc_.end[normal] - arc_.start[normal]) *
                                         ((walk_.Degrees() - plan_.startAngle) / plan_.sweep);
        }
    }

    const ChordPlan& plan_;
    const Arc& arc_;
    ChordWriter writer_;
    CircleWalk walk_;
    double point_[3];
    std::int64_t pointUnits_[3] = {0, 0, 0};  // the plane's, as WritePoint takes them
    long long made_ = 0;                      // lines made so far
};

// What the first line has after its axis words: the block's feed and the words it carries.
String FirstTail(const ChordPlan& plan, const kNcGeometry& geometry, std::string_view feed,
                 const String& carriedAfter) {
    String tail;
    if (plan.points > 0) {
        tail += ' ';
        // Before the program's first feed there is none to carry: a lone F is an alarm.
        if (!feed.empty()) {
            tail += 'F';
            tail += feed;
        }
        if (!carriedAfter.empty()) {
            tail += feed.empty() ? "" : " ";
            tail += carriedAfter;
        }
        return tail;
    }
    if (geometry.givenFlags.Get(plan.arc.row - 1) == 1 && !feed.empty()) {
        tail += " F";
        tail += feed;
    }
    if (!carriedAfter.empty()) {
        tail += ' ';
        tail += carriedAfter;
    }
    return tail;
}

}  // namespace

String DescribeArcProblem(ArcProblem problem) {
    switch (problem) {
        case ArcProblem::None:
            return "";
        case ArcProblem::Unformable:
            return "the arc has no centre: give I/J/K offsets or an R word that reaches the end "
                   "point";
        case ArcProblem::NoStep:
            return "the radius is too large for this tolerance: use a larger tolerance";
        case ArcProblem::TooManyChords:
            return "the arc would need more than 1,000,000 chords: use a larger tolerance";
        case ArcProblem::NotFinite:
            return "a position, centre or radius is out of range";
    }
    return "";
}

String DescribeArcProblem(const ArcMove& arc, std::string_view code, ArcProblem problem) {
    const std::size_t at = code.find('R');
    const std::string_view radiusText =
        at == std::string_view::npos ? std::string_view() : ValueTextAt(code, at + 1);
    if (problem != ArcProblem::Unformable || radiusText.empty()) {
        return DescribeArcProblem(problem);
    }
    const double away = Hypot2(arc.end[arc.frame.u] - arc.start[arc.frame.u],
                               arc.end[arc.frame.v] - arc.start[arc.frame.v]);
    String text = "R";
    text += ShortNumber(std::fabs(ValueOfText(radiusText)));
    text += " cannot reach an end point " + ShortNumber(away) +
            " away: the radius must be at least half that distance (" + ShortNumber(away / 2) +
            "); correct R or give I/J/K offsets";
    return text;
}

double EndPointOffCircle(const ArcMove& arc) {
    if (!(arc.radius > 0)) {
        return 0;
    }
    const double distance = Hypot2(arc.end[arc.frame.u] - arc.centre[arc.frame.u],
                                   arc.end[arc.frame.v] - arc.centre[arc.frame.v]);
    const double off = std::fabs(distance - arc.radius);
    return off > 0.005 && off > 0.001 * arc.radius ? off : 0;
}

bool HasNoCentre(const ArcMove& arc, std::string_view code) {
    // Along the plane's normal alone it is a straight move, but only with a centre word:
    // without one, controls alarm.
    return arc.radius == 0 && (MovesInPlane(arc) || (arc.helix && !NamesCentre(code)));
}

bool NamesNoCentre(std::string_view code) {
    static constexpr ByteSet kCentreLetters("IJKR");
    for (std::size_t at = kCentreLetters.FindIn(code); at != std::string_view::npos;
         at = kCentreLetters.FindIn(code, at + 1)) {
        if (!ValueTextAt(code, at + 1).empty() || ComputedValueAt(code, at + 1)) {
            return false;
        }
    }
    return true;
}

double StartAngleDegrees(const ArcMove& arc) {
    const int u = arc.frame.u;
    const int v = arc.frame.v;
    return GLine::DirectionAngle(arc.centre[u], arc.centre[v], arc.start[u], arc.start[v]);
}

namespace {

// SweepDegrees of an arc whose StartAngleDegrees is startAngle.
double SweepFrom(const ArcMove& arc, double startAngle) {
    if (arc.fullCircle) {
        return arc.clockwise ? -360.0 : 360.0;
    }
    const int u = arc.frame.u;
    const int v = arc.frame.v;
    double endAngle = GLine::DirectionAngle(arc.centre[u], arc.centre[v], arc.end[u], arc.end[v]);
    if (arc.clockwise && startAngle < endAngle) {
        endAngle -= 360;
    } else if (!arc.clockwise && startAngle > endAngle) {
        endAngle += 360;
    }
    return endAngle - startAngle;
}

}  // namespace

double SweepDegrees(const ArcMove& arc) {
    return SweepFrom(arc, StartAngleDegrees(arc));
}

ArcProblem PlanChords(const kNcGeometry& geometry, const ArcMove& arc, std::string_view code,
                      double tolerance, ChordPlan& plan) {
    const int row = arc.row;
    if (!ArcInRange(arc)) {
        return ArcProblem::NotFinite;
    }
    const double r = arc.radius;
    if (HasNoCentre(arc, code)) {
        return ArcProblem::Unformable;
    }
    const int u = arc.frame.u;
    const int v = arc.frame.v;

    const double startAngle = StartAngleDegrees(arc);
    const double sweep = SweepFrom(arc, startAngle);

    // A spiral's chords are as long as those of its larger end's circle.
    const double endRadius =
        arc.fullCircle ? r : Hypot2(arc.end[u] - arc.centre[u], arc.end[v] - arc.centre[v]);
    const double largerRadius = std::max(r, endRadius);
    double step = 0;
    long long points = 0;
    if (r > 0 && tolerance < 2 * largerRadius && sweep != 0) {
        step = StepDegrees(largerRadius, tolerance);
        if (!(step > 0) || !std::isfinite(step)) {
            return ArcProblem::NoStep;
        }
        const double count = std::fabs(sweep / step);
        if (count > kMaxChords) {
            return ArcProblem::TooManyChords;
        }
        points = static_cast<long long>(count);
        if (arc.clockwise) {
            step = -step;
        }
    }

    plan.arc = arc;
    plan.endRadius = endRadius;
    plan.startAngle = startAngle;
    plan.sweep = sweep;
    plan.step = step;
    plan.points = points;
    String writtenStorage;
    CarriedWords carried = CarriedWordsOf(code, geometry.WrittenCodeTextOf(row, writtenStorage));
    if (!carried.afterMotion.empty() && points > 0) {
        plan.closingTail = " " + carried.afterMotion;
    } else if (!carried.afterMotion.empty()) {
        AppendWord(carried.after, carried.afterMotion);  // the closing line is the first
    }
    const String comments = geometry.GetCommentText(row);
    if (!comments.empty()) {
        AppendWord(carried.after, comments);
    }
    // A comment after ";" runs to the end of its line, so it goes last.
    const String lineComment = geometry.GetLineComment(row);
    if (!lineComment.empty()) {
        AppendWord(carried.after, lineComment);
    }
    const String deletePrefix(arc.blockDelete ? BlockDeletePrefix(geometry.GetTextView(row))
                                              : std::string_view());
    plan.lead = deletePrefix + "G01";
    plan.firstLead = deletePrefix + carried.before + "G01";
    plan.firstTail = FirstTail(plan, geometry, geometry.GetFeedText(row), carried.after);
    std::fill(std::begin(plan.increments), std::end(plan.increments), 0.0);
    if (arc.incremental) {
        for (int axis = 0; axis < 3; ++axis) {
            if (code.find(kAxisLetters[axis]) != std::string_view::npos) {
                plan.increments[axis] = arc.axisWords[axis];
            }
            // A special block can add axis words the code does not show, or drop some: then
            // the words do not lead to the end point in the table, which the chords must reach.
            if (arc.start[axis] + plan.increments[axis] != arc.end[axis]) {
                plan.increments[axis] = arc.end[axis] - arc.start[axis];
            }
        }
    }
    plan.endDecimals = EndDecimals(code, arc, arc.incremental ? plan.increments : arc.end);
    return ArcProblem::None;
}

ReplacementWords ReplacementWordsOf(const kNcGeometry& geometry, const ArcMove& arc,
                                    std::string_view code) {
    String writtenStorage;
    const CarriedWords carried =
        CarriedWordsOf(code, geometry.WrittenCodeTextOf(arc.row, writtenStorage));
    ReplacementWords words;
    words.deletePrefix =
        arc.blockDelete ? BlockDeletePrefix(geometry.GetTextView(arc.row)) : std::string_view();
    words.before = carried.before;
    words.after = carried.after;
    words.stops = carried.afterMotion;
    AppendWord(words.comments, geometry.GetCommentText(arc.row));
    // A comment after ";" runs to the end of its line, so it goes last.
    AppendWord(words.comments, geometry.GetLineComment(arc.row));
    return words;
}

String FirstChordLine(const ChordPlan& plan) {
    ChordLines lines(plan);
    ChordStats unused;
    lines.Next(unused);
    return String(lines.Line());
}

void ForEachChordLine(const ChordPlan& plan, ChordStats& stats,
                      const std::function<void(const ChordLine&)>& visit) {
    ChordLines lines(plan);
    while (lines.Next(stats)) {
        visit(lines.Made());
    }
    ++stats.arcs;
}

void WriteChords(const ChordPlan& plan, LineSink& sink, ChordStats& stats) {
    ChordLines lines(plan);
    while (lines.Next(stats)) {
        sink.AddArcLine(lines.Line());
    }
    ++stats.arcs;
}

class ChordLineMaker::Lines : public ChordLines {
  public:
    using ChordLines::ChordLines;
};

ChordLineMaker::ChordLineMaker(const ChordPlan& plan) : lines_(std::make_unique<Lines>(plan)) {}

ChordLineMaker::~ChordLineMaker() = default;

bool ChordLineMaker::Next() {
    return lines_->Next(stats_);
}

std::string_view ChordLineMaker::Line() const {
    return lines_->Line();
}

ChordLine ChordLineMaker::Made() const {
    return lines_->Made();
}

bool ReadPrintedPoint(const ChordLine& line, double point[3]) {
    // Beyond fifteen digits the reader no longer divides exactly as here.
    constexpr std::int64_t kMostExactUnits = 1'000'000'000'000'000;
    double read[3] = {point[0], point[1], point[2]};
    for (int axis = 0; axis < 3; ++axis) {
        if ((line.axes & (1u << axis)) != 0) {
            if (std::llabs(line.units[axis]) >= kMostExactUnits) {
                return false;
            }
            read[axis] = static_cast<double>(line.units[axis]) / kPowersOfTen[kChordDecimals];
        }
    }
    std::copy(read, read + 3, point);
    return true;
}

bool ReadsAsPrinted(const ChordLine& line, const double read[3]) {
    double printed[3] = {read[0], read[1], read[2]};
    return line.inner && ReadPrintedPoint(line, printed) && std::equal(printed, printed + 3, read);
}

}  // namespace chordmill
