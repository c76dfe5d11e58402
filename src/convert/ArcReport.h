#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/Plane.h"
#include "platform/AtomicTextFile.h"

namespace chordmill {

enum class ArcAction : std::uint8_t { Converted, Kept, Rewritten };

// What became of one arc block of the program.
struct ArcRecord {
    int line = 0;
    Plane plane = Plane::XY;
    // Unknown where the arc's start is not known or the control computes a value.
    std::optional<double> radius;
    std::optional<double> sweep;  // in degrees, negative clockwise
    bool helix = false;
    ArcAction action = ArcAction::Converted;
    long long firstOutputLine = 0;  // 1-based lines of the converted program
    long long lastOutputLine = 0;
    long long pieces = 0;                // chord lines, or 1 for the copied block
    std::optional<double> maxDeviation;  // of the chords from the arc; none for a kept arc
};

// Hears of every arc block as the run decides it, in the order of the program, on the thread
// that writes the converted lines: a converted arc once its chords are made.
class ArcRecorder {
  public:
    virtual ~ArcRecorder() = default;
    virtual void Note(const ArcRecord& record) = 0;
};

// The report of every arc, one row each, as CSV or JSON by the name's extension (.csv,
// .json). Written under a temporary name and put in place by Commit only, so a run that
// fails leaves no report and no half-written one.
class ArcReportFile : public ArcRecorder {
  public:
    // Throws FileError when the file cannot be made.
    explicit ArcReportFile(const std::filesystem::path& target);
    void Note(const ArcRecord& record) override;
    void Commit();  // throws FileError

  private:
    AtomicTextFile file_;
    const bool json_;
    bool first_ = true;
};

// Keeps the record of every arc, for a report saved after the run (the window's).
class ArcRecordList : public ArcRecorder {
  public:
    void Note(const ArcRecord& record) override;
    void Clear() { records_.clear(); }
    // Writes the report of the records as target, the same file ArcReportFile makes; throws
    // FileError.
    void Save(const std::filesystem::path& target) const;

  private:
    // A record without the room its optional figures take: a long program has hundreds of
    // thousands of arcs.
    struct PackedRecord {
        long long firstOutputLine, lastOutputLine, pieces;
        double radius, sweep, maxDeviation;  // where known says they are
        int line;
        Plane plane;
        ArcAction action;
        std::uint8_t known;  // kRadius, kSweep, kDeviation, kHelix
    };
    enum : std::uint8_t { kRadius = 1, kSweep = 2, kDeviation = 4, kHelix = 8 };

    std::vector<PackedRecord> records_;
};

// Whether name ends in .csv or .json, in any case.
bool IsArcReportName(std::string_view name);
// The CSV row of a record, without its line break; the header names the columns.
std::string ArcReportHeader();
std::string ArcReportCsvRow(const ArcRecord& record);
std::string ArcReportJsonObject(const ArcRecord& record);

}  // namespace chordmill
