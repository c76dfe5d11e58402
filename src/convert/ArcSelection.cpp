/*
 * Decides which arcs a user's list of kinds picks out. FactsOf gathers what is known of an arc
 * from its geometry and code text, Parse turns a comma list into kind bits and two optional radius
 * bounds, and Matches compares the two, one hit being enough. Facts that rest on positions count
 * only where the positions are known; elsewhere the caller says which way to assume. A second
 * parser of the same shape reads the forms for arcs that stay arcs.
 */
#include "convert/ArcSelection.h"

#include <charconv>
#include <cmath>

#include "convert/ArcToChords.h"
#include "nc/Ncword.h"

namespace chordmill {

namespace {

// An R word that gives the radius, as a number or a value the control computes; a corner's ,R
// is none.
bool GivesRadius(std::string_view code) {
    // The search goes on past an R that does not count: in "X10.,R2.R5." the first follows a comma
    // and is skipped, the second gives the radius.
    for (std::size_t at = code.find('R'); at != std::string_view::npos;
         at = code.find('R', at + 1)) {
        if ((at == 0 || code[at - 1] != ',') &&
            (!ValueTextAt(code, at + 1).empty() || ComputedValueAt(code, at + 1))) {
            return true;
        }
    }
    return false;
}

// A length after "radius-below:": a plain decimal number above 0.
bool ReadRadius(std::string_view text, double& radius) {
    // from_chars would read a minus sign itself, and front() needs a text that is not empty.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), radius, std::chars_format::fixed);
    // The number must use up the whole text: "0.5mm" stops at the m, and "1e3" at the e because
    // the format is fixed. from_chars also reads "inf" and "nan", which isfinite turns away. The
    // radius may have been changed even when the answer is false.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(radius) &&
           radius > 0;
}

// name in quotes, built up by appending: GCC 12 warns wrongly on a literal added to a string.
std::string Quoted(std::string_view name) {
    std::string quoted = "\"";
    quoted += name;
    quoted += '"';
    return quoted;
}

}  // namespace

ArcFacts FactsOf(const kNcGeometry& geometry, const ArcMove& arc, std::string_view code,
                 bool positionsUnknown) {
    ArcFacts facts;
    facts.plane = arc.plane;
    facts.helix = arc.helix;
    facts.radius = arc.radius;
    facts.full = arc.fullCircle;
    // The sweep is negative clockwise, hence the absolute value. A full circle's 360 counts as
    // over 180 too, an exact half turn does not.
    facts.over180 = std::fabs(SweepDegrees(arc)) > 180;
    facts.rForm = GivesRadius(code);
    facts.comp = geometry.GetCompensation(arc.row) != 0;
    facts.positionsUnknown = positionsUnknown;
    return facts;
}

ArcKinds ArcKinds::All() {
    ArcKinds kinds;
    kinds.all_ = true;
    return kinds;
}

// The result is reset first and filled name by name, so after a false answer it may hold part of
// the list.
bool ArcKinds::Parse(std::string_view text, ArcKinds& kinds, std::string& error) {
    kinds = ArcKinds();
    if (text.empty()) {
        error = "no kind of arc given: write all, none or a comma list such as zx,yz,helix";
        return false;
    }
    static constexpr struct {
        std::string_view name;
        unsigned kind;
    } kNames[] = {{"xy", kXY},     {"zx", kZX},           {"yz", kYZ}, {"helix", kHelix},
                  {"full", kFull}, {"over180", kOver180}, {"r", kR},   {"comp", kComp}};
    bool none = false;
    std::size_t start = 0;
    // The test is <= so that a trailing comma is noticed: "xy," leaves start at 3, the text's
    // size, and the empty name read there is refused. After the last name start is size + 1, which
    // ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view name = text.substr(start, comma - start);
        start = comma + 1;
        bool known = false;
        for (const auto& entry : kNames) {
            if (name == entry.name) {
                // Naming a kind twice changes nothing, as the bits are joined: "zx,helix" gives 2
                // | 8 = 10.
                kinds.kinds_ |= entry.kind;
                known = true;
            }
        }
        if (known) {
            continue;
        }
        if (name == "all") {
            kinds.all_ = true;
        } else if (name == "none") {
            // Only remembered here, since a kind that rules it out may still follow; the check
            // after the loop refuses "none,xy" and "xy,none" alike.
            none = true;
        } else if (name.starts_with("radius-below:") || name.starts_with("radius-above:")) {
            std::optional<double>& bound =
                name.starts_with("radius-below:") ? kinds.radiusBelow_ : kinds.radiusAbove_;
            double radius = 0;
            if (!ReadRadius(name.substr(name.find(':') + 1), radius)) {
                error = Quoted(name) +
                        " needs a radius above 0 after the colon, such as radius-below:0.5";
                return false;
            }
            // Tests whether a bound was set before, not its value.
            if (bound) {
                error = Quoted(name.substr(0, name.find(':'))) + " is given twice: give one radius";
                return false;
            }
            bound = radius;
        } else {
            error = Quoted(name) +
                    " is no kind of arc: use all, none, xy, zx, yz, helix, full, over180, r, "
                    "comp, radius-below:N or radius-above:N";
            return false;
        }
    }
    if (none && (kinds.all_ || kinds.kinds_ != 0 || kinds.radiusBelow_ || kinds.radiusAbove_)) {
        error = "\"none\" cannot stand beside other kinds: " + Quoted(text);
        return false;
    }
    return true;
}

bool ArcKinds::Matches(const ArcFacts& facts, bool unknownHolds) const {
    if (all_) {
        return true;
    }
    const unsigned plane = facts.plane == Plane::XY ? kXY : facts.plane == Plane::ZX ? kZX : kYZ;
    const unsigned held = plane | (facts.rForm ? kR : 0u) | (facts.comp ? kComp : 0u);
    if (facts.positionsUnknown) {
        // The caller's assumption matters only if the list names a kind that rests on positions.
        // For "helix" the answer is then unknownHolds itself; for "zx" the plane alone decides.
        // ArcSelection::Converts asks both ways and gives no answer where they differ.
        const bool anyPositional = (kinds_ & (kHelix | kFull | kOver180)) != 0 ||
                                   radiusBelow_.has_value() || radiusAbove_.has_value();
        return (kinds_ & held) != 0 || (unknownHolds && anyPositional);
    }
    const unsigned positional =
        (facts.helix ? kHelix : 0u) | (facts.full ? kFull : 0u) | (facts.over180 ? kOver180 : 0u);
    // Kinds add up rather than narrow each other: "zx,radius-below:0.5" takes every ZX arc and
    // also small arcs in other planes. Both bounds are strict, so a radius of exactly 0.5 is not
    // below 0.5.
    return (kinds_ & (held | positional)) != 0 || (radiusBelow_ && facts.radius < *radiusBelow_) ||
           (radiusAbove_ && facts.radius > *radiusAbove_);
}

bool ArcKinds::MatchesNone() const {
    return !all_ && kinds_ == 0 && !radiusBelow_ && !radiusAbove_;
}

// Unlike the list of kinds, an empty text has no message of its own: the loop runs once, reads an
// empty name and refuses it.
bool RewriteForms::Parse(std::string_view text, RewriteForms& forms, std::string& error) {
    forms = RewriteForms();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view name = text.substr(start, comma - start);
        start = comma + 1;
        if (name == "ijk") {
            forms.ijk = true;
        } else if (name == "half") {
            forms.half = true;
        } else if (name == "quadrant") {
            forms.quadrant = true;
        } else {
            error = Quoted(name) + " is no form of arc: use ijk, half or quadrant";
            return false;
        }
    }
    return true;
}

}  // namespace chordmill
