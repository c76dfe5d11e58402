/*
 * Runs one conversion in the shape a front end needs: read then convert in memory, stream block by
 * block into a sink, or stream straight into files. Each converting path wraps its target in a
 * GuardedSink, so the written lines are checked and counted on their way out. One KeptArcLines
 * object, local to the call, links the two ends: the converter notes the number of a line that
 * keeps an arc, and the sink takes it when that line arrives. Once conversion has returned, the
 * sink's finding and totals go into the report, which decides whether output files are committed.
 */
#include "convert/ConversionJob.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "convert/ArcGuard.h"
#include "convert/FileSafety.h"
#include "convert/KeptArcLines.h"
#include "convert/ToleranceGuard.h"
#include "platform/AtomicTextFile.h"
#include "platform/RunError.h"

namespace chordmill {

namespace {

// Reads every line of the converted program with the guard on its way to the sink, and
// keeps the first one that could move on an arc.
class GuardedSink : public LineSink {
  public:
    // kept, when given, names the lines that copy an arc the run kept: there alone an arc
    // may stand.
    explicit GuardedSink(LineSink& sink, KeptArcLines* kept = nullptr) : sink_(sink), kept_(kept) {}
    void AddLine(std::string_view line) override {
        Guard(line);
        sink_.AddLine(line);
    }
    void AddArcLine(std::string_view line) override {
        Guard(line);
        sink_.AddArcLine(line);
    }
    void SetLineBreak(std::string_view lineBreak) override {
        // Counts at most two bytes per break, whatever length is handed in; the sink behind still
        // gets the break unchanged.
        lineBreakSize_ = std::min<std::size_t>(lineBreak.size(), 2);
        sink_.SetLineBreak(lineBreak);
    }

    // A finding fails the run: the rules that decide each block let a block through that a
    // control could run as an arc. That is a fault of ours; the user is kept from it all the
    // same.
    void Report(ConversionReport& report) const {
        // Set before the early return, so the totals stand in a failed report too.
        report.linesWritten = lines_;
        report.bytesWritten = bytes_;
        // A report that already holds errors fails the run without this one.
        if (!finding_ || report.HasErrors()) {
            return;
        }
        ++report.errorCount;
        report.errors.push_back(
            {0, lineText_,
             "line " + std::to_string(lineNumber_) +
                 " of the converted program fails the last check, which reads every written "
                 "line as a control might: " +
                 DescribeGuardFinding(*finding_) +
                 ". This is a fault of this program: please report it with the NC program"});
    }

  private:
    void Guard(std::string_view line) {
        // Counted before the check, so numbers start at 1 and match the linesWritten_ + 1 that
        // BlockConverter notes for a kept arc.
        ++lines_;
        // A line of 10 characters with CR LF adds 12.
        bytes_ += static_cast<long long>(line.size() + lineBreakSize_);
        // Only the first finding is kept; later lines are still counted and passed on.
        if (finding_) {
            return;
        }
        const bool kept = kept_ != nullptr && kept_->Take(lines_);
        finding_ = kept ? guard_.CheckKeptArc(line) : guard_.Check(line);
        if (finding_) {
            lineNumber_ = lines_;
            lineText_ = line;
        }
    }

    LineSink& sink_;
    KeptArcLines* kept_;
    ArcGuard guard_;
    long long lines_ = 0;
    long long bytes_ = 0;
    std::size_t lineBreakSize_ = 2;  // CR LF until the program shows its own
    std::optional<GuardFinding> finding_;
    long long lineNumber_ = 0;
    String lineText_;
};

}  // namespace

ConversionJob::ConversionJob(OutputNames names, double tolerance, std::stop_token stop,
                             MessagePump rowDone)
    : names_(std::move(names)),
      tolerance_(tolerance),
      stop_(std::move(stop)),
      rowDone_(std::move(rowDone)) {}

// Works on a copy, so arcChoice_ never points at a KeptArcLines that ends with its call.
ArcChoice ConversionJob::ChoiceWith(KeptArcLines& kept) const {
    ArcChoice choice = arcChoice_;
    choice.keptLines = &kept;
    return choice;
}

MessagePump ConversionJob::RowPump() const {
    return [this] {
        // Runs before the stop check, so a stop requested inside the callback ends the job at this
        // same row.
        if (rowDone_) {
            rowDone_();
        }
        if (stop_.stop_requested()) {
            throw RunError(RunError::Kind::Stopped, "stopped");
        }
    };
}

void ConversionJob::Read(kNcGeometry& table, ProgressControl* progress) {
    table.ReadFile(names_.fileToRead, progress, stop_, RowPump());
}

JobResult ConversionJob::Convert(const kNcGeometry& table, LineSink& converted,
                                 std::vector<int>* firstLines, ConvertedLines* follower) {
    JobResult result;
    result.holdsBlock = !HoldsNoBlock(*table.GetTexts());
    result.inch = table.IsInchProgram();
    // Leaves before the sink is touched: it gets neither a line nor a line break.
    if (!result.holdsBlock) {
        return result;
    }
    KeptArcLines kept;
    GuardedSink guarded(converted, &kept);
    ConvertBlocks(table, tolerance_, RowPump(), guarded, result.report, ChoiceWith(kept),
                  firstLines, follower);
    // ConvertBlocks has finished its chord pipeline by now, so the counts cover every line.
    guarded.Report(result.report);
    return result;
}

JobResult ConversionJob::ConvertStreaming(kNcGeometry& table, LineSink& converted,
                                          ConvertedLines* follower) {
    JobResult result;
    KeptArcLines kept;
    GuardedSink guarded(converted, &kept);
    const StreamedProgram program =
        chordmill::ConvertStreaming(table, names_.fileToRead, tolerance_, RowPump(), guarded,
                                    result.report, {}, ChoiceWith(kept), follower);
    guarded.Report(result.report);
    // Known only after the run, since the rows are read while they are converted.
    result.holdsBlock = program.holdsBlock;
    result.inch = program.inch;
    return result;
}

JobResult ConversionJob::ConvertToFiles(kNcGeometry& table, const String& target, bool withDrawings,
                                        std::size_t& written) {
    AtomicTextFile file(target);
    FileSink fileSink(file);
    // Declared outside the if because drawOriginal holds a reference to it and the converter a
    // pointer into it, both used until the streaming call returns.
    std::optional<StreamedDrawings> drawings;
    RowRead drawOriginal;
    if (withDrawings) {
        drawings.emplace(table, names_);
        drawOriginal = [&drawings](const kNcGeometry& read, int row) {
            drawings->DrawOriginalRow(read, row);
        };
    }
    KeptArcLines kept;
    GuardedSink sink(fileSink, &kept);
    JobResult result;
    const StreamedProgram program = chordmill::ConvertStreaming(
        table, names_.fileToRead, tolerance_, RowPump(), sink, result.report, drawOriginal,
        ChoiceWith(kept), drawings ? &drawings->Converted() : nullptr);
    sink.Report(result.report);
    result.holdsBlock = program.holdsBlock;
    result.inch = program.inch;
    // Returns without Commit, leaving written at the caller's value.
    if (!result.holdsBlock || result.report.HasErrors()) {
        return result;
    }
    file.Commit();
    // Set before the drawings are saved, so if that throws, the caller still learns that the
    // program itself is in place.
    written = 1;
    if (drawings) {
        drawings->Save(table, &written);
    }
    return result;
}

void ConversionJob::Write(const TStringList& original, const ConvertedProgram& converted,
                          const String& target, bool withDrawings, std::size_t& written) {
    converted.SaveToFile(target);
    // Counted only once the save has succeeded; WriteDxfFiles then carries the count on through
    // the pointer.
    written = 1;
    if (withDrawings) {
        WriteDxfFiles(original, converted, names_, RowPump(), &written);
    }
}

}  // namespace chordmill
