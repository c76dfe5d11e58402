#include "convert/ArcRewrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "plane/PlaneMath.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

constexpr int kPointDecimals = 4;
// A piece at least this long cannot print its end on its start.
constexpr double kShortestPiece = 0.001;

// The direction of an angle in degrees, exact on the axes, where a quadrant cut falls.
void DirectionOf(double degrees, double& cosine, double& sine) {
    const double quarters = degrees / 90;
    const double whole = std::nearbyint(quarters);
    if (std::fabs(quarters - whole) < 1e-9) {
        static constexpr double kCos[] = {1, 0, -1, 0};
        static constexpr double kSin[] = {0, 1, 0, -1};
        const int quarter = static_cast<int>(std::fmod(std::fmod(whole, 4) + 4, 4));
        cosine = kCos[quarter];
        sine = kSin[quarter];
        return;
    }
    cosine = std::cos(ToRadian(degrees));
    sine = std::sin(ToRadian(degrees));
}

std::int64_t Units(double value, int decimals) {
    std::int64_t units = 0;
    RoundToUnits(value, decimals, units);
    return units;
}

double FromUnits(std::int64_t units, int decimals) {
    return static_cast<double>(units) / kPowersOfTen[decimals];
}

// Writes the pieces' lines one after the other, keeping what each printed.
class PieceWriter {
  public:
    PieceWriter(const ChordPlan& plan, const ReplacementWords& words, std::string_view feed,
                const std::vector<double>& ends)
        : plan_(plan), arc_(plan.arc), words_(words), feed_(feed), ends_(ends) {
        for (int axis = 0; axis < 3; ++axis) {
            printed_[axis] = arc_.start[axis];
        }
    }

    ArcPieces Write() {
        ArcPieces pieces;
        for (std::size_t piece = 0; piece < ends_.size(); ++piece) {
            pieces.lines.push_back(Line(piece, pieces.maxDeviation));
        }
        return pieces;
    }

  private:
    // How much of the sweep an angle turned is; an arc that turns nothing is all its end.
    double ShareOf(double turned) const { return plan_.sweep == 0 ? 1 : turned / plan_.sweep; }

    bool Printed(int axis) const {
        return axis == arc_.frame.u || axis == arc_.frame.v || arc_.helix;
    }

    // Where piece ends, exactly: on the arc (a spiral where the end lies off the start's
    // circle), the normal axis following the angle along a helix.
    void EndOf(std::size_t piece, double (&point)[3]) const {
        const ArcMove& arc = arc_;
        if (piece + 1 == ends_.size()) {
            std::copy(std::begin(arc.end), std::end(arc.end), std::begin(point));
            return;
        }
        const double turned = ends_[piece];
        const double share = ShareOf(turned);
        const double radius = arc.radius + (plan_.endRadius - arc.radius) * share;
        double cosine = 0;
        double sine = 0;
        DirectionOf(plan_.startAngle + turned, cosine, sine);
        const Frame frame = arc.frame;
        point[frame.u] = arc.centre[frame.u] + radius * cosine;
        point[frame.v] = arc.centre[frame.v] + radius * sine;
        point[frame.normal] =
            arc.start[frame.normal] +
            (arc.helix ? (arc.end[frame.normal] - arc.start[frame.normal]) * share : 0);
    }

    // The axis word of an axis for the piece's end: absolute, or the increment from the last
    // printed end, so that the increments add up to the programmed one.
    void AppendAxis(String& line, int axis, const double (&point)[3], bool last, bool first) {
        const int decimals = last ? plan_.endDecimals : kPointDecimals;
        const int scale = plan_.endDecimals - kPointDecimals;
        std::int64_t units = 0;
        if (arc_.incremental) {
            // Offsets from the arc's start, in units of the end's decimals.
            const std::int64_t offset =
                last ? Units(plan_.increments[axis], plan_.endDecimals)
                     : Units(point[axis] - arc_.start[axis], kPointDecimals) *
                           static_cast<std::int64_t>(kPowersOfTen[scale]);
            units = (offset - offsets_[axis]) /
                    (last ? 1 : static_cast<std::int64_t>(kPowersOfTen[scale]));
            offsets_[axis] = offset;
            printed_[axis] = arc_.start[axis] + FromUnits(offset, plan_.endDecimals);
        } else {
            units = Units(point[axis], decimals);
            printed_[axis] = FromUnits(units, decimals);
        }
        if (!first) {
            line += ' ';
        }
        line += "XYZ"[axis];
        AppendUnits(line, units, decimals);
    }

    String Line(std::size_t piece, double& maxDeviation) {
        const bool first = piece == 0;
        const bool last = piece + 1 == ends_.size();
        const Frame frame = arc_.frame;
        String line = words_.deletePrefix;
        if (first) {
            line += words_.before;
        }
        line += arc_.clockwise ? "G02" : "G03";
        // The centre words count from where this piece starts, as printed.
        const double start[3] = {printed_[0], printed_[1], printed_[2]};
        double point[3];
        EndOf(piece, point);
        bool firstWord = true;
        for (int axis = 0; axis < 3; ++axis) {
            if (Printed(axis)) {
                AppendAxis(line, axis, point, last, firstWord);
                firstWord = false;
            }
        }
        double centreOff = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != frame.u && axis != frame.v) {
                continue;
            }
            const std::int64_t units = Units(arc_.centre[axis] - start[axis], plan_.endDecimals);
            centreOff = std::hypot(
                centreOff, start[axis] + FromUnits(units, plan_.endDecimals) - arc_.centre[axis]);
            line += ' ';
            line += "IJK"[axis];
            AppendUnits(line, units, plan_.endDecimals);
        }
        const double turned = last ? plan_.sweep : ends_[piece];
        const double radius = arc_.radius + (plan_.endRadius - arc_.radius) * ShareOf(turned);
        const double endOff = std::fabs(std::hypot(printed_[frame.u] - arc_.centre[frame.u],
                                                   printed_[frame.v] - arc_.centre[frame.v]) -
                                        radius);
        maxDeviation = std::max({maxDeviation, centreOff, endOff});
        AppendTails(line, first, last);
        return line;
    }

    void AppendTails(String& line, bool first, bool last) const {
        const auto append = [&line](std::string_view words) {
            if (!words.empty()) {
                line += ' ';
                line += words;
            }
        };
        if (first) {
            // Before the program's first feed there is none to carry: a lone F is an alarm.
            if (!feed_.empty()) {
                line += " F";
                line += feed_;
            }
            append(words_.after);
        }
        if (last) {
            append(words_.stops);
        }
        if (first) {
            append(words_.comments);
        }
    }

    const ChordPlan& plan_;
    const ArcMove& arc_;
    const ReplacementWords& words_;
    const std::string_view feed_;
    const std::vector<double>& ends_;
    double printed_[3];          // the last end as printed
    std::int64_t offsets_[3]{};  // printed offsets from the start, in the end's units
};

}  // namespace

std::vector<double> PieceEnds(const ArcMove& arc, double startAngle, double sweep, bool rForm,
                              const RewriteForms& forms) {
    const double whole = std::fabs(sweep);
    const double turn = sweep < 0 ? -1 : 1;
    std::vector<double> cuts;  // angles turned, in degrees, from the start
    if (forms.quadrant) {
        double boundary = turn > 0 ? (std::floor(startAngle / 90) + 1) * 90
                                   : (std::ceil(startAngle / 90) - 1) * 90;
        for (; (boundary - startAngle) * turn < whole; boundary += 90 * turn) {
            cuts.push_back((boundary - startAngle) * turn);
        }
    } else if (forms.half && whole > 180) {
        const int pieces = static_cast<int>(std::ceil(whole / 180));
        for (int piece = 1; piece < pieces; ++piece) {
            cuts.push_back(whole * piece / pieces);
        }
    }
    const double largerRadius =
        std::max(arc.radius, std::hypot(arc.end[arc.frame.u] - arc.centre[arc.frame.u],
                                        arc.end[arc.frame.v] - arc.centre[arc.frame.v]));
    const auto longEnough = [&](double angle) {
        return largerRadius * ToRadian(angle) >= kShortestPiece;
    };
    std::vector<double> ends;
    for (const double cut : cuts) {
        if (longEnough(cut) && longEnough(whole - cut) &&
            (ends.empty() || longEnough(cut - ends.back() * turn))) {
            ends.push_back(cut * turn);
        }
    }
    if (ends.empty() && !(forms.ijk && rForm)) {
        return {};
    }
    ends.push_back(sweep);
    return ends;
}

ArcPieces WritePieces(const ChordPlan& plan, const ReplacementWords& words, std::string_view feed,
                      const std::vector<double>& ends) {
    return PieceWriter(plan, words, feed, ends).Write();
}

}  // namespace chordmill
