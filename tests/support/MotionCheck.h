#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/Ncgeometry.h"
#include "nc/Ncword.h"
#include "platform/TStringList.h"

namespace chordmill {

// The radius a control moves at the direction of point: an end point off the circle makes it
// change evenly with the angle turned, from the start's radius to the end's. slope is that
// change per radian, by which rounding the point also shifts the radius its direction gives.
struct SpiralRadius {
    double radius;
    double slope;
};

inline SpiralRadius SpiralRadiusAt(const ArcMove& arc, const double point[3]) {
    const Frame frame = arc.frame;
    const auto angleOf = [&](const double p[3]) {
        return std::atan2(p[frame.v] - arc.centre[frame.v], p[frame.u] - arc.centre[frame.u]);
    };
    const double endRadius =
        std::hypot(arc.end[frame.u] - arc.centre[frame.u], arc.end[frame.v] - arc.centre[frame.v]);
    const double turn = arc.clockwise ? -1 : 1;
    const double fullTurn = 2 * std::acos(-1.0);
    const auto turned = [&](const double p[3]) {
        const double angle = std::fmod(turn * (angleOf(p) - angleOf(arc.start)), fullTurn);
        return angle < 0 ? angle + fullTurn : angle;
    };
    const double sweep = arc.fullCircle || turned(arc.end) == 0 ? fullTurn : turned(arc.end);
    return {arc.radius + (endRadius - arc.radius) * std::min(1.0, turned(point) / sweep),
            std::fabs(endRadius - arc.radius) / sweep};
}

// Whether a kept arc, read back from the converted program, moves as the arc it copies: the same
// plane, direction, start, end, centre, radius and feed.
inline bool SameArcMove(const kNcGeometry& before, const ArcMove& was, const kNcGeometry& after,
                        const ArcMove& is) {
    const auto same = [](double a, double b) {
        return std::fabs(a - b) <= 1e-7 * std::max(1.0, std::fabs(a));
    };
    bool alike = was.plane == is.plane && was.clockwise == is.clockwise &&
                 was.fullCircle == is.fullCircle && same(was.radius, is.radius) &&
                 ValueOfText(before.GetFeedText(was.row)) == ValueOfText(after.GetFeedText(is.row));
    for (int axis = 0; axis < 3; ++axis) {
        alike = alike && same(was.start[axis], is.start[axis]) && same(was.end[axis], is.end[axis]);
    }
    for (const int axis : {was.frame.u, was.frame.v}) {
        alike = alike && same(was.centre[axis], is.centre[axis]);
    }
    return alike;
}

// The angle an arc turns in degrees, a whole turn where it ends where it starts: read here on
// its own, not by the code under test.
inline double TurnedDegrees(const ArcMove& arc) {
    const Frame frame = arc.frame;
    const auto angleOf = [&](const double p[3]) {
        return std::atan2(p[frame.v] - arc.centre[frame.v], p[frame.u] - arc.centre[frame.u]);
    };
    const double fullTurn = 2 * std::acos(-1.0);
    double turned =
        std::fmod((arc.clockwise ? -1 : 1) * (angleOf(arc.end) - angleOf(arc.start)), fullTurn);
    turned = turned < 0 ? turned + fullTurn : turned;
    return (arc.fullCircle || turned == 0 ? fullTurn : turned) * 180 / std::acos(-1.0);
}

// Whether the pieces on converted rows first to end - 1 of the table read back move as the arc
// was: in its plane and direction about its centre, each less than a whole turn, ending on the
// arc (a helix at the height its angle gives), the last on its end, turning as far in all.
// Printing with four decimals moves a centre or an end by up to 0.00008.
inline bool PiecesFollowArc(const ArcMove& arc, const kNcGeometry& after, int first, int end) {
    const Frame frame = arc.frame;
    const double allowed = 0.0001;
    const double whole = TurnedDegrees(arc);
    double turned = 0;
    for (int out = first; out < end; ++out) {
        const ArcMove* piece = after.GetArc(out);
        if (!piece || piece->plane != arc.plane || piece->clockwise != arc.clockwise ||
            piece->fullCircle ||
            std::hypot(piece->centre[frame.u] - arc.centre[frame.u],
                       piece->centre[frame.v] - arc.centre[frame.v]) > allowed) {
            return false;
        }
        turned += TurnedDegrees(*piece);
        const SpiralRadius spiral = SpiralRadiusAt(arc, piece->end);
        const double distance = std::hypot(piece->end[frame.u] - arc.centre[frame.u],
                                           piece->end[frame.v] - arc.centre[frame.v]);
        const double share = std::min(1.0, turned / whole);
        const double height =
            arc.start[frame.normal] + (arc.end[frame.normal] - arc.start[frame.normal]) * share;
        if (std::fabs(distance - spiral.radius) > allowed ||
            std::fabs(piece->end[frame.normal] - height) > allowed) {
            return false;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(after.GetArc(end - 1)->end[axis] - arc.end[axis]) > 1e-9) {
            return false;
        }
    }
    return std::fabs(turned - whole) < 1e-3;
}

// Reads a converted program back and holds it against the program it came from: no block of
// it moves on an arc any more but the arcs the run kept, which move as they did, and the
// pieces of the arcs it rewrote, which follow their arc; every block that was not an arc is
// copied and ends where it did, and the chords of every other arc keep their vertices on the
// arc and end on its end point. firstLines are the converted lines of each row as
// RowTrackingSink notes them; keptRows and rewrittenRows the rows whose arcs the run kept or
// rewrote, in their order. Answers the first difference in words, or an empty text when there
// is none.
inline std::string CheckConvertedMotion(const TStringList& original, const TStringList& converted,
                                        const std::vector<int>& firstLines,
                                        const std::vector<int>& keptRows = {},
                                        const std::vector<int>& rewrittenRows = {}) {
    kNcGeometry before;
    kNcGeometry after;
    before.ReadLines(original);
    after.ReadLines(converted);
    const auto same = [](double a, double b) {
        return std::fabs(a - b) <= 1e-7 * std::max(1.0, std::fabs(a));
    };
    const auto samePosition = [&](int beforeRow, int afterRow) {
        return same(before.GetX(beforeRow), after.GetX(afterRow)) &&
               same(before.GetY(beforeRow), after.GetY(afterRow)) &&
               same(before.GetZ(beforeRow), after.GetZ(afterRow));
    };
    const auto where = [](const char* what, int line) {
        return std::string(what) + " (line " + std::to_string(line) + ")";
    };
    // The first line has no start in the table: it moves on an arc when it names an arc word
    // that no dwell, setting, reference return or machine move takes for itself.
    const auto namesArc = [&](int row) {
        const String code = after.GetCodeText(row);
        bool arcWord = false;
        for (std::size_t at = 0; at < code.size(); ++at) {
            const std::string_view value = ValueTextAt(code, at + 1);
            if (value.empty()) {
                continue;
            }
            if (code[at] == 'G') {
                const int number = TruncateToInt(ValueOfText(value));
                for (const int special : {4, 10, 28, 30, 53, 65, 92}) {
                    if (number == special) {
                        return false;
                    }
                }
            }
            arcWord =
                arcWord || std::string_view("XYZIJKR").find(code[at]) != std::string_view::npos;
        }
        return arcWord;
    };
    if (firstLines.size() != static_cast<std::size_t>(before.GetCount()) + 1 ||
        firstLines.back() != converted.Count()) {
        return "the converted lines are not those of the original's rows";
    }
    // The converted line that copies each kept row, as a row of the table read back.
    std::vector<int> keptLines;
    for (const int row : keptRows) {
        if (row < 1 || row >= before.GetCount() || firstLines[row + 1] - firstLines[row] != 1 ||
            !before.GetArc(row)) {
            return where("a kept arc is no arc copied as one line", row);
        }
        const int out = firstLines[row] + 1;
        const ArcMove* copy = after.GetArc(out);
        if (after.GetTextView(out) != before.GetTextView(row) || !copy ||
            !SameArcMove(before, *before.GetArc(row), after, *copy)) {
            return where("a kept arc does not move as it did", row);
        }
        keptLines.push_back(out);
    }
    std::vector<int> rewritten;  // each row's pieces may move on arcs; none of them is copied
    for (const int row : rewrittenRows) {
        const ArcMove* arc = row >= 1 && row < before.GetCount() ? before.GetArc(row) : nullptr;
        const int first = firstLines[row] + 1;
        const int end = firstLines[row + 1] + 1;
        if (!arc || first == end || !PiecesFollowArc(*arc, after, first, end)) {
            return where("the pieces of a rewritten arc do not move as it did", row);
        }
        for (int out = first; out < end; ++out) {
            keptLines.push_back(out);
        }
        rewritten.push_back(row);
    }
    std::sort(keptLines.begin(), keptLines.end());
    for (int row = 1; row < after.GetCount(); ++row) {
        const bool firstArc = row == 1 && (after.IsG02(row) || after.IsG03(row)) && namesArc(row);
        const bool kept = std::binary_search(keptLines.begin(), keptLines.end(), row);
        if ((after.GetArc(row) && !kept) || firstArc) {
            return where("the converted program still moves on an arc", row);
        }
    }
    for (int row = 1; row < before.GetCount(); ++row) {
        // Converted line i is row i + 1 of the table read back.
        const int first = firstLines[row] + 1;
        const int end = firstLines[row + 1] + 1;
        const ArcMove* arc = before.GetArc(row);
        if (std::binary_search(rewritten.begin(), rewritten.end(), row)) {
            continue;
        }
        if (!arc || (end - first == 1 && after.GetTextView(first) == before.GetTextView(row))) {
            if (end - first != 1 || after.GetTextView(first) != before.GetTextView(row)) {
                return where("a block that is no arc is not copied as read", row);
            }
            if (!samePosition(row, first)) {
                return where("a copied block ends elsewhere", row);
            }
            continue;
        }
        if (first == end) {
            return where("an arc has no chords", row);
        }
        const Frame frame = arc->frame;
        const double scale = std::max(
            1.0, std::fabs(arc->centre[frame.u]) + std::fabs(arc->centre[frame.v]) + arc->radius);
        for (int out = first; out < end; ++out) {
            if (!after.IsG01(out)) {
                return where("a chord is no G01 move", row);
            }
            const double vertex[3] = {after.GetX(out), after.GetY(out), after.GetZ(out)};
            const double distance = std::hypot(vertex[frame.u] - arc->centre[frame.u],
                                               vertex[frame.v] - arc->centre[frame.v]);
            const SpiralRadius spiral = SpiralRadiusAt(*arc, vertex);
            // Printed with four decimals, which may also turn the point's direction.
            const double printing = 0.0000708 * (1 + spiral.slope / std::max(distance, 1e-9));
            if (!samePosition(row, out) &&
                std::fabs(distance - spiral.radius) > printing + 1e-9 * scale) {
                return where("a chord vertex lies off its arc", row);
            }
            const int normal = frame.normal;
            const double low = std::min(arc->start[normal], arc->end[normal]);
            const double high = std::max(arc->start[normal], arc->end[normal]);
            if (vertex[normal] < low - 0.00005 || vertex[normal] > high + 0.00005) {
                return where("a chord vertex leaves the arc's height", row);
            }
        }
        if (!samePosition(row, end - 1)) {
            return where("the chords of an arc end elsewhere", row);
        }
    }
    return {};
}

}  // namespace chordmill
