#include "convert/ConvertBlocks.h"

#include <cmath>

#include "convert/ToleranceGuard.h"
#include "nc/Ncword.h"
#include "util/Utility.h"

namespace {

void Record(std::vector<BlockIssue>& issues, long long& count, const kNcGeometry& geometry, int row,
            String reason) {
    ++count;
    if (issues.size() < ConversionReport::kKeptIssues) {
        issues.push_back({row, geometry.GetText(row), std::move(reason)});
    }
}

// A block that names no axis, offset or radius (an M06 tool change while G02 is in force)
// only moves where the machine takes it by itself; it is kept as it is.
bool WritesArcWords(std::string_view code) {
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (std::string_view("XYZIJKR").find(code[at]) != std::string_view::npos &&
            !ValueTextAt(code, at + 1).empty()) {
            return true;
        }
    }
    return false;
}

bool PositionInRange(const kNcGeometry& geometry, int row) {
    return std::isfinite(geometry.GetX(row)) && std::isfinite(geometry.GetY(row)) &&
           std::isfinite(geometry.GetZ(row));
}

// Passes an arc's chord lines on and keeps the first: the only one that carries the block's
// words and comments.
class FirstLineKeeper : public LineSink {
  public:
    explicit FirstLineKeeper(LineSink& out) : out_(out) {}
    void Begin() { seen_ = false; }
    void AddLine(std::string_view line) override {
        if (!seen_) {
            first_.assign(line);
            seen_ = true;
        }
        out_.AddArcLine(line);
    }
    std::string_view First() const { return first_; }

  private:
    LineSink& out_;
    String first_;
    bool seen_ = false;
};

// The chords must leave a comment open or closed as the block did, or the converted program
// would not read back: a block that closes a comment from the line before, or a carried word
// that holds a bracket, pairs its brackets differently once its words are moved.
bool CommentsKept(const kNcGeometry& geometry, int row, std::string_view firstChord) {
    const int state = geometry.CommentStateAfter(firstChord, geometry.GetCommentStateOf(row - 1));
    return state != -1 && (state == 2) == (geometry.GetCommentStateOf(row) == 2);
}

}  // namespace

void ConvertBlocks(const kNcGeometry& geometry, double tolerance, const MessagePump& pump,
                   LineSink& converted, ConversionReport& report) {
    const int rows = geometry.GetCount();
    report.linesRead = rows - 1;
    FirstLineKeeper chords(converted);
    for (int row = 1; row < rows; ++row) {
        if (pump) {
            pump();
        }
        // Only a last line can still be unbalanced here: earlier ones end the reading.
        if (geometry.GetCommentStateOf(row) == -1) {
            Record(report.errors, report.errorCount, geometry, row,
                   "the comment brackets ( ) do not balance");
            continue;
        }
        if (geometry.GetTextView(row).find('\0') != std::string_view::npos) {
            Record(report.errors, report.errorCount, geometry, row,
                   "the line holds NUL bytes, so the file is not an NC program text");
            continue;
        }
        if (!PositionInRange(geometry, row)) {
            Record(report.errors, report.errorCount, geometry, row,
                   "a number is too large to be a position");
            continue;
        }
        // The first block has no known start, so it is never an arc; in a canned cycle a
        // block is a hole position, whatever motion was in force before.
        const bool arcMode = row >= 2 && (geometry.IsG02(row) || geometry.IsG03(row)) &&
                             !geometry.IsCycle(row) &&
                             (geometry.IsMove(row) || IsFullCircle(geometry, row));
        const String code = arcMode ? geometry.GetCodeText(row) : String();
        if (!arcMode || !WritesArcWords(code)) {
            converted.AddLine(geometry.GetTextView(row));
            continue;
        }
        chords.Begin();
        const long long linesBefore = report.chords.chordLines;
        const ArcProblem problem =
            ArcToChords(geometry, row, code, tolerance, chords, report.chords);
        if (problem != ArcProblem::None) {
            Record(report.errors, report.errorCount, geometry, row,
                   DescribeArcProblem(geometry, row, code, problem));
        } else if (!CommentsKept(geometry, row, chords.First())) {
            Record(report.errors, report.errorCount, geometry, row,
                   "its chords would leave the comment brackets ( ) unbalanced: close each "
                   "comment on the line that opens it");
        } else if (EndPointOffCircle(geometry, row)) {
            Record(report.warnings, report.warningCount, geometry, row,
                   "the end point is off the arc's circle by " +
                       FormatReal(EndPointDistanceOffCircle(geometry, row), 4));
        }
        if (problem == ArcProblem::None) {
            NoteChordCount(report, geometry, row, report.chords.chordLines - linesBefore);
        }
    }
}

String DescribeIssues(const String& file, const std::vector<BlockIssue>& issues, long long count,
                      std::size_t listed) {
    String text;
    std::size_t shown = 0;
    for (const BlockIssue& issue : issues) {
        if (shown == listed) {
            break;
        }
        text += file + ":" + std::to_string(issue.line) + ": " + issue.reason + ": " + issue.text +
                "\n";
        ++shown;
    }
    if (count > static_cast<long long>(shown)) {
        text += "... and " + std::to_string(count - static_cast<long long>(shown)) + " more in " +
                file + "\n";
    }
    return text;
}
