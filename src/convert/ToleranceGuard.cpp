/*
 * Gathers figures on converted arcs and words a warning from them. NoteChordCount adds each arc to
 * the report; ToleranceWarning later reads the smallest radius and the coarse arcs from it, so it
 * must run after the arcs are noted.
 */
#include "convert/ToleranceGuard.h"

#include <algorithm>

#include "nc/Ncword.h"
#include "util/Counted.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

constexpr std::size_t kListedArcs = 5;

}  // namespace

void NoteChordCount(ConversionReport& report, const kNcGeometry& geometry, int row,
                    long long chordLines) {
    const double radius = geometry.GetRadius(row);
    // A radius of zero is left out: as the smallest, it would make any tolerance seem to reach it.
    if (radius > 0) {
        report.smallestRadius = std::min(report.smallestRadius, radius);
    }
    if (chordLines < kFewChords) {
        ++report.coarseArcCount;
        // The list stops growing at kKeptIssues, while the count above goes on, so the warning
        // still tells the true total.
        if (report.coarseArcs.size() < ConversionReport::kKeptIssues) {
            report.coarseArcs.push_back(
                {row, geometry.GetText(row),
                 "becomes " + Counted(chordLines, "chord line", "chord lines")});
        }
    }
}

String ToleranceWarning(const ConversionReport& report, double tolerance, bool inch,
                        const String& file) {
    const double limit = inch ? kCoarseInchTolerance : kCoarseMetricTolerance;
    // A tolerance equal to the limit passes, while one equal to the smallest radius warns: in a
    // metric program 0.05 is not above the limit, 0.06 is.
    const bool aboveLimit = tolerance > limit;
    const bool reachesRadius = tolerance >= report.smallestRadius;
    // Coarse arcs alone raise no warning; they are only told of once one of these two reasons
    // holds.
    if (!aboveLimit && !reachesRadius) {
        return {};
    }
    const String unit = LengthUnit(inch);
    String text =
        "The tolerance " + ShortNumber(tolerance) + " " + unit + " is coarse for this program:";
    if (reachesRadius) {
        text += " it is at least the radius of some arcs (the smallest is " +
                ShortNumber(report.smallestRadius) + " " + unit + ")";
    }
    if (aboveLimit) {
        // The semicolon joins the two reasons when both hold.
        text += reachesRadius ? ";" : "";
        // An inch program's default looks fine but is 25 times a metric one's.
        text += ' ';
        text += inch ? ShortNumber(tolerance) + " in is " +
                           ShortNumber(tolerance * kMillimetresPerInch) +
                           " mm: finishing in inch takes " + ShortNumber(limit) + " in or less"
                     : "it is above " + ShortNumber(limit) +
                           " mm, the most that finishing work takes in a metric program";
    }
    text += ".\n" + Counted(report.coarseArcCount, "arc becomes", "arcs become") + " fewer than " +
            std::to_string(kFewChords) + " chords";
    if (report.coarseArcCount == 0) {
        text += ".\n";
    } else {
        text += std::string(report.coarseArcCount == 1 ? ", so its" : ", so their") +
                " shape is lost:\n" +
                DescribeIssues(file, report.coarseArcs, report.coarseArcCount, kListedArcs);
    }
    return text + "Use a smaller tolerance unless this is what you want.\n";
}

}  // namespace chordmill
