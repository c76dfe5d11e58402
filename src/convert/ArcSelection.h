#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/ArcMove.h"
#include "interpreter/Ncgeometry.h"

namespace chordmill {

class ArcRecorder;
class KeptArcLines;

// What an arc is, as far as choosing it goes: what a control may be unable to run.
struct ArcFacts {
    Plane plane = Plane::XY;
    bool helix = false;
    bool full = false;     // a whole turn
    bool over180 = false;  // turns more than half a turn, whole turns too
    bool rForm = false;    // its centre is given by R
    bool comp = false;     // under cutter compensation (G41/G42)
    double radius = 0;
    // Its start is not known, or a value only the control computes: the facts that come from
    // its positions (helix, full, over180, radius, sweep) cannot be told.
    bool positionsUnknown = false;
};

// The facts of the arc of a row; code is the row's code text.
ArcFacts FactsOf(const kNcGeometry& geometry, const ArcMove& arc, std::string_view code,
                 bool positionsUnknown);

// A list of kinds of arcs as the user writes it: all, none, xy, zx, yz, helix, full,
// over180, r, comp, radius-below:N, radius-above:N.
class ArcKinds {
  public:
    static ArcKinds All();
    static ArcKinds None() { return {}; }
    // Reads a comma list; false with a message that names the wrong kind.
    static bool Parse(std::string_view text, ArcKinds& kinds, std::string& error);

    // Whether the arc is of one of the kinds. Where its positions are not known, the kinds
    // that come from them are taken to hold when unknownHolds, else not to hold.
    bool Matches(const ArcFacts& facts, bool unknownHolds = false) const;
    bool MatchesEvery() const { return all_; }
    bool MatchesNone() const;

  private:
    enum Kind : unsigned {
        kXY = 1u << 0,
        kZX = 1u << 1,
        kYZ = 1u << 2,
        kHelix = 1u << 3,
        kFull = 1u << 4,
        kOver180 = 1u << 5,
        kR = 1u << 6,
        kComp = 1u << 7,
    };

    bool all_ = false;
    unsigned kinds_ = 0;
    std::optional<double> radiusBelow_;
    std::optional<double> radiusAbove_;
};

// Which arcs become chords: those --convert names that --keep does not. Every other arc is
// copied as it stands.
struct ArcSelection {
    ArcKinds convert = ArcKinds::All();
    ArcKinds keep = ArcKinds::None();

    // Whether the arc becomes chords; nothing where that turns on the facts its unknown
    // positions would tell.
    std::optional<bool> Converts(const ArcFacts& facts) const {
        const bool surely = convert.Matches(facts, false) && !keep.Matches(facts, true);
        const bool perhaps = convert.Matches(facts, true) && !keep.Matches(facts, false);
        if (surely != perhaps) {
            return std::nullopt;
        }
        return surely;
    }
    bool ConvertsEvery() const { return convert.MatchesEvery() && keep.MatchesNone(); }
};

// The forms a control takes arcs in, for the arcs that stay arcs: ijk (an R arc written with
// its centre words), half (arcs over 180 degrees and whole circles cut into pieces of at most
// half a turn), quadrant (arcs cut at every quadrant boundary).
struct RewriteForms {
    bool ijk = false;
    bool half = false;
    bool quadrant = false;

    bool Any() const { return ijk || half || quadrant; }
    // Reads a comma list; false with a message that names the wrong form.
    static bool Parse(std::string_view text, RewriteForms& forms, std::string& error);
};

// What a run does with the arcs besides the tolerance.
struct ArcChoice {
    ArcSelection selection;
    RewriteForms rewrite;               // of the arcs that stay
    double maxBlockRate = 0;            // blocks a second the control takes; 0: not checked
    ArcRecorder* recorder = nullptr;    // hears of every arc block, when given
    KeptArcLines* keptLines = nullptr;  // hears the output line of every kept arc, when given
};

}  // namespace chordmill
