/*
 * Turns the findings and figures of a conversion into English text for the user. ArcWarnings
 * appends up to three paragraphs to one string, in a fixed order, and leaves out a kind whose
 * count is zero. ArcSummary builds a single sentence from the report on its own. Both only read
 * their arguments and keep no state between calls.
 */
#include "convert/ArcWarnings.h"

#include "util/Counted.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

constexpr std::size_t kListedLines = 10;
constexpr std::size_t kListedIssues = 20;

// "12, 40, 41 and 7 more"
String FirstLines(const std::vector<BlockIssue>& issues, long long count) {
    String lines;
    std::size_t listed = 0;
    for (const BlockIssue& issue : issues) {
        if (listed == kListedLines) {
            break;
        }
        lines += listed == 0 ? "" : ", ";
        lines += std::to_string(issue.line);
        ++listed;
    }
    // The count may exceed the issues stored, so the remainder is taken from it and not from the
    // vector's size. Three stored issues with a count of 10 give "and 7 more"; twelve stored with
    // a count of 12 list ten and give "and 2 more".
    if (count > static_cast<long long>(listed)) {
        lines += " and " + std::to_string(count - static_cast<long long>(listed)) + " more";
    }
    return lines;
}

}  // namespace

String ArcWarnings(const ArcFindings& findings, const String& file, double maxBlockRate) {
    String text;
    if (findings.compensatedCount > 0) {
        text += "warning: " +
                Counted(findings.compensatedCount,
                        "arc under cutter compensation (G41/G42) became chords, on line",
                        "arcs under cutter compensation (G41/G42) became chords, on lines") +
                " " + FirstLines(findings.compensated, findings.compensatedCount) +
                ". A control that offsets each chord and joins them at the corners cuts within "
                "the tolerance, but one that skips the corners of small turns (LinuxCNC below "
                "0.05 rad) can leave the cut by up to twice a chord's sagitta and gouge inside "
                "arcs, and a tool nearly as large as an inside arc makes the control alarm. To "
                "leave these arcs to the control, give --keep comp.\n";
    }
    if (findings.offsetAlarmCount > 0) {
        // Nothing is added after the issue list, so the next paragraph starts right where
        // DescribeIssues ends its text.
        text +=
            "warning: " +
            Counted(findings.offsetAlarmCount, "arc under cutter compensation",
                    "arcs under cutter compensation") +
            " would make the control alarm as chords:\n" +
            DescribeIssues(file, findings.offsetAlarms, findings.offsetAlarmCount, kListedIssues);
    }
    if (findings.tooFastCount > 0) {
        text += "warning: " + Counted(findings.tooFastCount, "arc has", "arcs have") +
                " chords shorter than the control can read at their feed (at most " +
                ShortNumber(maxBlockRate) + " blocks a second), so the machine will slow down:\n" +
                DescribeIssues(file, findings.tooFast, findings.tooFastCount, kListedIssues);
    }
    return text;
}

String ArcSummary(const ConversionReport& report) {
    // Only the nouns need a singular and a plural; "rewritten" reads the same for one or many, so
    // its number is printed plainly.
    return Counted(report.arcs.kept, "arc", "arcs") + " kept as written, " +
           std::to_string(report.arcs.rewritten) + " rewritten; the converted program has " +
           Counted(report.linesWritten, "line", "lines") + ", " +
           Counted(report.bytesWritten, "byte", "bytes");
}

}  // namespace chordmill
