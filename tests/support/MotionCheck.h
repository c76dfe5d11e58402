#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "interpreter/Ncgeometry.h"
#include "nc/Ncword.h"
#include "platform/TStringList.h"

// Reads a converted program back and holds it against the program it came from: no block of
// it moves on an arc any more, every block that was not an arc is copied and ends where it
// did, and the chords of every arc keep their vertices on the arc and end on its end point.
// Answers the first difference in words, or an empty text when there is none.
inline std::string CheckConvertedMotion(const TStringList& original, const TStringList& converted) {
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
                const int number = static_cast<int>(ValueOfText(value));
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
    for (int row = 1; row < after.GetCount(); ++row) {
        const bool firstArc = row == 1 && (after.IsG02(row) || after.IsG03(row)) && namesArc(row);
        if (after.GetArc(row) || firstArc) {
            return where("the converted program still moves on an arc", row);
        }
    }
    int out = 1;
    for (int row = 1; row < before.GetCount(); ++row) {
        if (out >= after.GetCount()) {
            return where("the converted program ends early", row);
        }
        const std::optional<ArcMove> arc = before.GetArc(row);
        if (!arc || after.GetTextView(out) == before.GetTextView(row)) {
            if (after.GetTextView(out) != before.GetTextView(row)) {
                return where("a block that is no arc is not copied as read", row);
            }
            if (!samePosition(row, out)) {
                return where("a copied block ends elsewhere", row);
            }
            ++out;
            continue;
        }
        const Frame frame = arc->frame;
        const double scale = std::max(
            1.0, std::fabs(arc->centre[frame.u]) + std::fabs(arc->centre[frame.v]) + arc->radius);
        for (bool reached = false; !reached; ++out) {
            if (out >= after.GetCount()) {
                return where("the chords of an arc end early", row);
            }
            if (!after.IsG01(out)) {
                return where("a chord is no G01 move", row);
            }
            const double vertex[3] = {after.GetX(out), after.GetY(out), after.GetZ(out)};
            reached = samePosition(row, out);
            const double off = std::fabs(std::hypot(vertex[frame.u] - arc->centre[frame.u],
                                                    vertex[frame.v] - arc->centre[frame.v]) -
                                         arc->radius);
            // Printed with four decimals; the end point may lie off the circle as programmed.
            if (!reached && off > 0.0000708 + 1e-9 * scale) {
                return where("a chord vertex lies off its arc", row);
            }
            const int normal = frame.normal;
            const double low = std::min(arc->start[normal], arc->end[normal]);
            const double high = std::max(arc->start[normal], arc->end[normal]);
            if (vertex[normal] < low - 0.00005 || vertex[normal] > high + 0.00005) {
                return where("a chord vertex leaves the arc's height", row);
            }
        }
        // When the sweep is a whole number of steps, the closing line repeats the last point.
        while (out < after.GetCount() && samePosition(row, out) &&
               (row + 1 >= before.GetCount() ||
                after.GetTextView(out) != before.GetTextView(row + 1))) {
            ++out;
        }
    }
    if (out != after.GetCount()) {
        return "the converted program has lines the original does not account for";
    }
    return {};
}
