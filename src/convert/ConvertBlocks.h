#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "convert/ArcGuard.h"
#include "convert/ArcSelection.h"
#include "convert/ArcToChords.h"
#include "convert/ConvertedLines.h"
#include "convert/LineSink.h"
#include "convert/ProgramSigns.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Progress.h"
#include "platform/String.h"

namespace chordmill {

// A block the run could not convert, or converted with a doubt.
struct BlockIssue {
    int line = 0;  // 1-based line of the program
    String text;
    String reason;
};

// What choosing and checking the arcs found. Only the first lines are kept; the counts are
// complete.
struct ArcFindings {
    long long kept = 0;       // arcs copied as they stand
    long long rewritten = 0;  // arcs written anew as arcs, in the forms the control takes
    // Arcs converted under cutter compensation (G41/G42).
    std::vector<BlockIssue> compensated;
    long long compensatedCount = 0;
    // Of them, concave ones whose chords the control's offset cannot follow with the tool
    // radius the program states.
    std::vector<BlockIssue> offsetAlarms;
    long long offsetAlarmCount = 0;
    // Arcs whose chords need more blocks a second than the control takes.
    std::vector<BlockIssue> tooFast;
    long long tooFastCount = 0;
};

// What a run found. Only the first issues are kept; the counts are complete.
struct ConversionReport {
    static constexpr std::size_t kKeptIssues = 100;

    int linesRead = 0;
    ChordStats chords;
    std::vector<BlockIssue> errors;
    long long errorCount = 0;
    std::vector<BlockIssue> warnings;  // end points off their circle
    long long warningCount = 0;
    std::vector<BlockIssue> coarseArcs;  // arcs left with fewer than kFewChords chord lines
    long long coarseArcCount = 0;
    double smallestRadius = std::numeric_limits<double>::infinity();  // of the arcs converted
    // The program is in another control's language or for a lathe: its lines after the one
    // that shows it are neither converted nor judged.
    bool programRefused = false;
    ArcFindings arcs;
    // The converted program as the last check read it, line breaks included.
    long long linesWritten = 0;
    long long bytesWritten = 0;

    bool HasErrors() const { return errorCount > 0; }
};

// Converts rows one at a time as they are read: the arc blocks become their chords, every
// other block is copied as it was read. A row needs only the row before it in the table.
class BlockConverter {
  public:
    // Converted counts the chords it writes; the report's chord figures are left to it.
    BlockConverter(double tolerance, ConvertedLines& converted, ConversionReport& report,
                   const ArcChoice& choice = {});
    void ConvertRow(const kNcGeometry& geometry, int row);
    // After the last row: what only the whole program shows.
    void Finish();
    // The lines written so far.
    long long LinesWritten() const { return linesWritten_; }

  private:
    void ConvertArc(const kNcGeometry& geometry, int row, const ArcMove& arc,
                    std::string_view code);
    // Writes an arc the choice keeps in the forms the control takes, as pieces; false when the
    // forms leave it as it stands. An arc that cannot be rewritten soundly is refused.
    bool RewriteArc(const kNcGeometry& geometry, int row, const ArcMove& arc, std::string_view code,
                    std::string_view computed, bool positionsUnknown);
    // Copies an arc block the choice keeps, unless copied it would move otherwise.
    void KeepArc(const kNcGeometry& geometry, int row, const ArcMove& arc, std::string_view code,
                 bool setsArc, bool positionsUnknown);
    void AddCopied(std::string_view line) {
        ++linesWritten_;
        converted_.AddCopied(line);
    }
    // Whether the program turned out to be one this program does not convert at all; the
    // first line that shows it is recorded once.
    bool ProgramRefused(const kNcGeometry& geometry, int row, std::string_view code);
    // Copies the row, unless the guard reads it as a block that could move on an arc.
    void CopyRow(const kNcGeometry& geometry, int row);

    const double tolerance_;
    ConvertedLines& converted_;
    ConversionReport& report_;
    const ArcChoice choice_;
    long long linesWritten_ = 0;  // of the converted program so far
    // Whether the converted program is in G02/G03 mode: chords leave it in G01, a copied
    // block that writes G02 or G03 puts it back.
    bool outputOnArc_ = false;
    long long arcsConverted_ = 0;
    // Reads the copied blocks as a control would, beside the rules above.
    ArcGuard outputGuard_;
    ProgramSigns signs_;
    bool programRefused_ = false;
};

// The conversion loop of both front ends. nextRow puts the next row of geometry to convert in
// row and answers true, or answers false after the last; arc blocks become their chords, every
// other block is copied as it was read. The chords are made on other threads while the next
// rows are read, and the lines reach converted from there, in their order. firstLines, when
// given, receives the index of each row's first converted line (row 0, the initial state,
// has none) and the count last. follower, when given, receives the copied lines and the arcs'
// plans too, in their order, on a thread of its own, each after its lines reached converted.
// Rethrows what converted or follower threw, before what nextRow threw.
void ConvertRows(const kNcGeometry& geometry, const std::function<bool(int& row)>& nextRow,
                 double tolerance, LineSink& converted, ConversionReport& report,
                 const ArcChoice& choice = {}, std::vector<int>* firstLines = nullptr,
                 ConvertedLines* follower = nullptr);

// Converts rows 1 to the last of a table read whole. The pump runs once per row. With errors
// in the report the lines written to converted are incomplete and must not be used.
void ConvertBlocks(const kNcGeometry& geometry, double tolerance, const MessagePump& pump,
                   LineSink& converted, ConversionReport& report, const ArcChoice& choice = {},
                   std::vector<int>* firstLines = nullptr, ConvertedLines* follower = nullptr);

// "file:line: reason: text" lines for the first issues, and how many more there are.
String DescribeIssues(const String& file, const std::vector<BlockIssue>& issues, long long count,
                      std::size_t listed);

}  // namespace chordmill
