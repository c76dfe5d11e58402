#include "convert/ArcChecks.h"

#include <algorithm>
#include <cmath>

#include "nc/Ncword.h"
#include "plane/PlaneMath.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

void Note(std::vector<BlockIssue>& issues, long long& count, const kNcGeometry& geometry, int row,
          String reason) {
    ++count;
    if (issues.size() < ConversionReport::kKeptIssues) {
        issues.push_back({row, geometry.GetText(row), std::move(reason)});
    }
}

// G41 or G42, built up by appending: GCC 12 warns wrongly on a literal added to a number text.
String CompensationCode(int side) {
    String code = "G";
    code += std::to_string(side);
    return code;
}

// The angle of one chord in degrees: a full step, or the whole arc when it is one chord.
double ChordAngle(const ChordPlan& plan) {
    return std::fabs(plan.points > 0 ? plan.step : plan.sweep);
}

// The length of one full chord of the plan, along a helix too.
double ChordLength(const ChordPlan& plan) {
    const ArcMove& arc = plan.arc;
    const double angle = ChordAngle(plan);
    double inPlane = 0;
    if (plan.points > 0) {
        inPlane = 2 * std::max(arc.radius, plan.endRadius) * std::sin(ToRadian(angle) / 2);
    } else {
        inPlane = std::hypot(arc.end[arc.frame.u] - arc.start[arc.frame.u],
                             arc.end[arc.frame.v] - arc.start[arc.frame.v]);
    }
    const int normal = arc.frame.normal;
    const double rise =
        !arc.helix || plan.sweep == 0
            ? 0
            : std::fabs(arc.end[normal] - arc.start[normal]) * angle / std::fabs(plan.sweep);
    return std::hypot(inPlane, rise);
}

}  // namespace

void CheckCompensation(const kNcGeometry& geometry, const ChordPlan& plan, ArcFindings& findings) {
    const ArcMove& arc = plan.arc;
    const int side = geometry.GetCompensation(arc.row);
    if (side != 41 && side != 42) {
        return;
    }
    findings.compensatedCount += 1;
    if (findings.compensated.size() < ConversionReport::kKeptIssues) {
        findings.compensated.push_back(
            {arc.row, geometry.GetText(arc.row), CompensationCode(side)});
    }
    // Left of a counter-clockwise arc, or right of a clockwise one, the tool is inside it.
    const bool concave = (side == 41) != arc.clockwise;
    const double toolRadius = geometry.GetToolDiameter(arc.row) / 2;
    if (!concave || !(toolRadius > 0)) {
        return;
    }
    const double halfAngle = ToRadian(ChordAngle(plan)) / 2;
    for (const double r : {arc.radius, plan.endRadius}) {
        const double apothem = r * std::cos(halfAngle);
        if (toolRadius > apothem && toolRadius < r) {
            Note(findings.offsetAlarms, findings.offsetAlarmCount, geometry, arc.row,
                 CompensationCode(side) + " with a tool radius of " + ShortNumber(toolRadius) +
                     " inside an arc of radius " + ShortNumber(r) +
                     ": the chords come as near as " + ShortNumber(apothem) +
                     " to the centre, so the control's offset of a chord runs backwards and it "
                     "alarms. Keep the arc (--keep comp), or use a tolerance below " +
                     ShortNumber(r - toolRadius));
            return;
        }
    }
}

void CheckBlockRate(const kNcGeometry& geometry, const ChordPlan& plan, double maxRate,
                    ArcFindings& findings) {
    const std::string_view feedText = geometry.GetFeedText(plan.arc.row);
    const double feed = feedText.empty() ? 0 : ValueOfText(feedText);
    const double length = ChordLength(plan);
    if (!(maxRate > 0) || !(feed > 0) || !(length > 0)) {
        return;
    }
    const double rate = feed / 60 / length;
    if (rate > maxRate) {
        // A tenth of a block a second is finer than any control's figure.
        Note(findings.tooFast, findings.tooFastCount, geometry, plan.arc.row,
             "chords " + ShortNumber(length) + " long at F" + String(feedText) + " need " +
                 ShortNumber(std::round(rate * 10) / 10) + " blocks a second, more than the " +
                 ShortNumber(maxRate) +
                 " the control takes: a larger tolerance or a lower feed helps");
    }
}

}  // namespace chordmill
