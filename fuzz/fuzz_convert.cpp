// Arbitrary bytes through the whole conversion. Every accepted output passes the arc guard, and
// every word of a converted arc block is found in its chords. The first byte picks the tolerance:
// 0.002, 0.1, 2.0, or the program's first line read as the tolerance box is read. Each program is
// converted twice: with every arc converted, and with a choice of arcs to keep and of forms to
// rewrite them in that the first byte's other bits pick, where the kept arcs must move as they
// did, the pieces of the rewritten ones follow them, and arcs stand only where the run put them;
// there the program held as the window holds it, copied lines and plans, reads as written.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "convert/ArcGuard.h"
#include "convert/ArcReport.h"
#include "convert/ArcSelection.h"
#include "convert/ConvertBlocks.h"
#include "convert/ConvertedProgram.h"
#include "convert/Tolerance.h"
#include "support/MotionCheck.h"

using namespace chordmill;

namespace {

constexpr double kTolerances[] = {0.002, 0.1, 2.0};

// --convert and --keep as a user might give them.
constexpr const char* kChoices[][2] = {
    {"all", "xy"},
    {"zx,yz,helix", "none"},
    {"all", "r"},
    {"all", "comp"},
    {"over180,full", "none"},
    {"radius-below:5", "none"},
    {"all", "radius-above:20"},
    {"none", "none"},
};

// --rewrite as a user might give it, for the arcs that stay.
constexpr const char* kRewrites[] = {
    "ijk", "half", "quadrant", "ijk,half", "ijk,quadrant", "half,quadrant", "ijk,half,quadrant",
};

ArcSelection SelectionOf(unsigned pick) {
    ArcSelection selection;
    std::string error;
    if (!ArcKinds::Parse(kChoices[pick][0], selection.convert, error) ||
        !ArcKinds::Parse(kChoices[pick][1], selection.keep, error)) {
        Violated("the fuzzer's choices of arcs are valid", error);
    }
    return selection;
}

// Keeps the rows of the kept arcs and their output lines, checking each record on the way.
class KeptArcs : public ArcRecorder {
  public:
    void Note(const ArcRecord& record) override {
        if (record.line <= lastLine_) {
            Violated("arcs are recorded once each, in the order of the program", "");
        }
        lastLine_ = record.line;
        if (record.action == ArcAction::Kept) {
            rows.push_back(record.line);
            lines.push_back(record.firstOutputLine);
            if (record.pieces != 1 || record.lastOutputLine != record.firstOutputLine ||
                record.maxDeviation) {
                Violated("a kept arc is one copied line without a deviation", "");
            }
        } else if (record.action == ArcAction::Rewritten) {
            rewrittenRows.push_back(record.line);
            addedLines += record.pieces - 1;
            for (long long line = record.firstOutputLine; line <= record.lastOutputLine; ++line) {
                lines.push_back(line);
            }
            if (record.pieces != record.lastOutputLine - record.firstOutputLine + 1 ||
                !record.maxDeviation || !(*record.maxDeviation <= 1e-4)) {
                Violated("a rewritten arc's pieces are its lines, printed close to it", "");
            }
        } else {
            ++converted;
        }
    }
    std::vector<int> rows;
    std::vector<int> rewrittenRows;
    long long addedLines = 0;      // by pieces, beyond one line for each rewritten arc
    std::vector<long long> lines;  // 1-based lines of the converted program that hold arcs
    long long converted = 0;

  private:
    int lastLine_ = 0;
};

// Takes the tolerance text off the front of program; false when it is refused.
bool ToleranceFromFirstLine(std::string_view& program, double& tolerance) {
    const std::size_t end = program.find_first_of("\r\n");
    const String text(program.substr(0, end));
    program = end == std::string_view::npos ? std::string_view() : program.substr(end + 1);
    String message;
    if (!ParseTolerance(text, tolerance, message)) {
        if (message.empty()) {
            Violated("a refused tolerance says why", text);
        }
        return false;
    }
    if (!std::isfinite(tolerance) || tolerance < kSmallestTolerance) {
        Violated("an accepted tolerance is a usable one", text);
    }
    return true;
}

void CheckIssueLists(const ConversionReport& report) {
    const auto kept = [](long long count) {
        return static_cast<std::size_t>(
            std::min<long long>(count, static_cast<long long>(ConversionReport::kKeptIssues)));
    };
    if (report.errors.size() != kept(report.errorCount) ||
        report.warnings.size() != kept(report.warningCount)) {
        Violated("the first issues are kept and all are counted", "");
    }
}

// Without converted arcs the output is the program without its rejected lines.
void CheckCopiedProgram(const kNcGeometry& geometry, const ConversionReport& report,
                        const TStringList& converted) {
    std::size_t nextError = 0;
    int out = 0;
    for (int row = 1; row < geometry.GetCount(); ++row) {
        if (nextError < report.errors.size() && report.errors[nextError].line == row) {
            ++nextError;
            continue;
        }
        if (out >= converted.Count() || converted[out] != geometry.GetTextView(row)) {
            Violated("a block that is not an arc is copied as read", geometry.GetTextView(row));
        }
        ++out;
    }
}

// How far a row's end point lies off the circle of an arc row, in the arc's plane.
double OffCircle(const kNcGeometry& geometry, int arcRow, int pointRow) {
    const int plane = geometry.GetPlane(arcRow);
    double point[2] = {geometry.GetX(pointRow), geometry.GetY(pointRow)};
    double centre[2] = {geometry.GetCenterX(arcRow), geometry.GetCenterY(arcRow)};
    if (plane == 18) {
        point[0] = geometry.GetZ(pointRow);
        point[1] = geometry.GetX(pointRow);
        centre[0] = geometry.GetCenterZ(arcRow);
        centre[1] = geometry.GetCenterX(arcRow);
    } else if (plane == 19) {
        point[0] = geometry.GetY(pointRow);
        point[1] = geometry.GetZ(pointRow);
        centre[0] = geometry.GetCenterY(arcRow);
        centre[1] = geometry.GetCenterZ(arcRow);
    }
    return std::fabs(std::hypot(point[0] - centre[0], point[1] - centre[1]) -
                     geometry.GetRadius(arcRow));
}

// Each converted arc's chords must stay within the tolerance, give or take its end points'
// distance from the circle and printing; the run's largest deviation is its largest arc's.
class DeviationWatch : public ArcRecorder {
  public:
    DeviationWatch(const kNcGeometry& geometry, double tolerance)
        : geometry_(geometry), tolerance_(tolerance) {}

    void Note(const ArcRecord& record) override {
        if (record.action != ArcAction::Converted) {
            return;
        }
        const int row = record.line;
        const double radius = geometry_.GetRadius(row);
        const double scale = std::fabs(radius) + std::fabs(geometry_.GetCenterX(row)) +
                             std::fabs(geometry_.GetCenterY(row)) +
                             std::fabs(geometry_.GetCenterZ(row));
        const double allowed = tolerance_ + OffCircle(geometry_, row, row - 1) +
                               OffCircle(geometry_, row, row) + 2e-4 + 1e-13 * scale;
        if (!record.maxDeviation || !(*record.maxDeviation <= allowed)) {
            Violated("no chord strays from its arc by more than the tolerance",
                     geometry_.GetTextView(row));
        }
        largest_ = std::max(largest_, *record.maxDeviation);
    }
    void AfterRun(const ConversionReport& report) const {
        if (!report.HasErrors() && report.chords.maxDeviation != largest_) {
            Violated("the run's largest deviation is its largest arc's", "");
        }
    }

  private:
    const kNcGeometry& geometry_;
    const double tolerance_;
    double largest_ = 0;
};

// addedLines: the lines that pieces of rewritten arcs add to one for each arc.
void CheckOutput(const kNcGeometry& geometry, const ConversionReport& report,
                 const TStringList& converted, long long addedLines = 0) {
    const long long rows = geometry.GetCount() - 1;
    if (report.linesRead != rows) {
        Violated("every line is counted as read", "");
    }
    CheckIssueLists(report);
    // Each block gives one line, an arc its chords instead. A rejected block gives none,
    // unless its chords were written before they were found wanting.
    const long long expected =
        rows - report.errorCount - report.chords.arcs + report.chords.chordLines + addedLines;
    if (!report.programRefused &&
        (report.HasErrors() ? converted.Count() < expected : converted.Count() != expected)) {
        Violated("one output line per block, chords for arcs", "");
    }
    if (report.chords.arcs == 0 && report.arcs.rewritten == 0 && !report.programRefused &&
        report.errorCount <= static_cast<long long>(ConversionReport::kKeptIssues)) {
        CheckCopiedProgram(geometry, report, converted);
    }
    if (!std::isfinite(report.chords.maxDeviation) || report.chords.maxDeviation < 0) {
        Violated("the chord deviation is a distance", "");
    }
    if (!ProgramSpellsNonFinite(geometry)) {
        for (int line = 0; line < converted.Count(); ++line) {
            if (HasNonFiniteText(converted[line])) {
                Violated("no number is written as inf or nan", converted[line]);
            }
        }
    }
    const String described = DescribeIssues("f.nc", report.errors, report.errorCount, 20);
    if (report.HasErrors() == described.empty()) {
        Violated("errors are described", described);
    }
}

// No written line could move on an arc when read as a control might, but the lines that keep
// an arc, given 1-based and in order.
void CheckGuard(const TStringList& converted, const std::vector<long long>& keptLines = {}) {
    ArcGuard guard;
    std::size_t nextKept = 0;
    for (int line = 0; line < converted.Count(); ++line) {
        const bool kept = nextKept < keptLines.size() && keptLines[nextKept] == line + 1;
        nextKept += kept ? 1 : 0;
        if (const std::optional<GuardFinding> finding =
                kept ? guard.CheckKeptArc(converted[line]) : guard.Check(converted[line])) {
            Violated("no written block could move on an arc", converted[line]);
        }
    }
}

std::string InCapitals(std::string_view text) {
    std::string capitals(text);
    for (char& c : capitals) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return capitals;
}

// Every character of a converted arc block outside its axis and centre words and its G02/G03
// is found in its chord lines: no word is dropped.
void CheckArcWordsKept(const kNcGeometry& geometry, const TStringList& converted,
                       const std::vector<int>& firstLines) {
    for (int row = 1; row < geometry.GetCount(); ++row) {
        if (!geometry.GetArc(row)) {
            continue;
        }
        const std::string block = InCapitals(geometry.GetTextView(row));
        std::string chords;
        for (int line = firstLines[row]; line < firstLines[row + 1]; ++line) {
            chords += InCapitals(converted[line]);
        }
        int left[256]{};
        for (const char c : chords) {
            ++left[static_cast<unsigned char>(c)];
        }
        for (std::size_t at = 0; at < block.size(); ++at) {
            const char c = block[at];
            const std::string_view value = ValueTextAt(block, at + 1);
            const bool shapes = std::string_view("XYZIJKR").find(c) != std::string_view::npos;
            const bool motion = c == 'G' && (ValueOfText(value) == 2 || ValueOfText(value) == 3);
            if ((shapes || motion) && !value.empty()) {
                at += value.size();
                continue;
            }
            if (c != ' ' && c != '\t' && left[static_cast<unsigned char>(c)]-- <= 0) {
                Violated("every word of an arc block is carried or refuses it",
                         geometry.GetTextView(row));
            }
        }
    }
}

// The program as the window holds it, copied lines and plans, reads as the lines written:
// forwards, and backwards with a cursor of its own.
void CheckHeldProgram(const TStringList& converted, const ConvertedProgram& held) {
    if (held.Count() != converted.Count()) {
        Violated("the held program has the lines written", "");
    }
    const std::unique_ptr<LineCursor> forwards = held.NewCursor();
    const std::unique_ptr<LineCursor> backwards = held.NewCursor();
    for (int line = 0; line < converted.Count(); ++line) {
        const int back = converted.Count() - 1 - line;
        if (forwards->Line(line) != converted[line] || backwards->Line(back) != converted[back]) {
            Violated("the held program reads as the lines written", converted[line]);
        }
    }
}

// Converts again with some arcs kept: what is written moves as the program, every kept arc as
// it did, and it stands only where the run kept it.
void CheckChosenArcs(const TStringList& lines, const kNcGeometry& geometry, double tolerance,
                     unsigned pick, unsigned rewrite) {
    TStringList converted;
    BoundedListSink sink(converted, kOutputLineLimit);
    ConversionReport report;
    KeptArcs kept;
    std::vector<int> firstLines;
    ArcChoice choice;
    choice.selection = SelectionOf(pick);
    std::string error;
    if (rewrite < std::size(kRewrites) &&
        !RewriteForms::Parse(kRewrites[rewrite], choice.rewrite, error)) {
        Violated("the fuzzer's forms of arcs are valid", error);
    }
    choice.recorder = &kept;
    ConvertedProgram held;
    try {
        ConvertBlocks(geometry, tolerance, {}, sink, report, choice, &firstLines, &held);
    } catch (const OutputTooLarge&) {
        return;
    }
    CheckOutput(geometry, report, converted, kept.addedLines);
    if (report.HasErrors()) {
        return;
    }
    CheckHeldProgram(converted, held);
    if (report.arcs.kept != static_cast<long long>(kept.rows.size()) ||
        report.arcs.rewritten != static_cast<long long>(kept.rewrittenRows.size()) ||
        report.chords.arcs != kept.converted) {
        Violated("the arcs recorded are those the report counts", "");
    }
    CheckGuard(converted, kept.lines);
    const std::string difference =
        CheckConvertedMotion(lines, converted, firstLines, kept.rows, kept.rewrittenRows);
    if (!difference.empty()) {
        Violated("with arcs kept, the converted program moves as the original", difference);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string_view program = AsText(data + 1, size - 1);
    double tolerance = 0;
    const unsigned choice = data[0] % 4;
    if (choice < 3) {
        tolerance = kTolerances[choice];
    } else if (!ToleranceFromFirstLine(program, tolerance)) {
        return 0;
    }

    TStringList lines;
    lines.AddText(program);
    kNcGeometry geometry;
    if (!ReadProgram(lines, geometry)) {
        return 0;
    }
    TStringList converted;
    BoundedListSink sink(converted, kOutputLineLimit);
    ConversionReport report;
    DeviationWatch watch(geometry, tolerance);
    ArcChoice recorded;
    recorded.recorder = &watch;
    std::vector<int> firstLines;
    try {
        ConvertBlocks(geometry, tolerance, {}, sink, report, recorded, &firstLines);
    } catch (const OutputTooLarge&) {
        return 0;
    }
    watch.AfterRun(report);
    CheckOutput(geometry, report, converted);
    if (!report.HasErrors()) {
        CheckGuard(converted);
        CheckArcWordsKept(geometry, converted, firstLines);
        const std::string difference = CheckConvertedMotion(lines, converted, firstLines);
        if (!difference.empty()) {
            Violated("the converted program moves as the original, arcs aside", difference);
        }
    }
    // Bits 2 to 4 pick the arcs kept, 5 to 7 how they are rewritten (7: not at all).
    CheckChosenArcs(lines, geometry, tolerance, (data[0] >> 2) % std::size(kChoices), data[0] >> 5);
    return 0;
}
