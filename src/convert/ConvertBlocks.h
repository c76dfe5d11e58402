#pragma once

#include <limits>
#include <vector>

#include "convert/ArcToChords.h"
#include "convert/LineSink.h"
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

    bool HasErrors() const { return errorCount > 0; }
};

// Converts rows one at a time as they are read: the arc blocks become their chords, every
// other block is copied as it was read. A row needs only the row before it in the table.
class BlockConverter {
  public:
    BlockConverter(double tolerance, LineSink& converted, ConversionReport& report);
    void ConvertRow(const kNcGeometry& geometry, int row);

  private:
    class FirstLineKeeper : public LineSink {
      public:
        explicit FirstLineKeeper(LineSink& out) : out_(out) {}
        void Begin() { seen_ = false; }
        void AddLine(std::string_view line) override;
        std::string_view First() const { return first_; }

      private:
        LineSink& out_;
        String first_;
        bool seen_ = false;
    };

    void ConvertArc(const kNcGeometry& geometry, int row, const ArcMove& arc, const String& code);

    const double tolerance_;
    LineSink& converted_;
    ConversionReport& report_;
    FirstLineKeeper chords_;
    // Whether the converted program is in G02/G03 mode: chords leave it in G01, a copied
    // block that writes G02 or G03 puts it back.
    bool outputOnArc_ = false;
};

// Walks rows 1 to the last: arc blocks become their chords, every other block is copied as
// it was read. The pump runs once per row. With errors in the report the lines written to
// converted are incomplete and must not be used.
void ConvertBlocks(const kNcGeometry& geometry, double tolerance, const MessagePump& pump,
                   LineSink& converted, ConversionReport& report);

// "file:line: reason: text" lines for the first issues, and how many more there are.
String DescribeIssues(const String& file, const std::vector<BlockIssue>& issues, long long count,
                      std::size_t listed);

}  // namespace chordmill
