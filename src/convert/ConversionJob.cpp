#include "convert/ConversionJob.h"

#include <optional>
#include <utility>

#include "convert/FileSafety.h"
#include "convert/RowTracking.h"
#include "convert/ToleranceGuard.h"
#include "platform/AtomicTextFile.h"
#include "platform/RunError.h"

namespace chordmill {

ConversionJob::ConversionJob(OutputNames names, double tolerance, std::stop_token stop,
                             MessagePump rowDone)
    : names_(std::move(names)),
      tolerance_(tolerance),
      stop_(std::move(stop)),
      rowDone_(std::move(rowDone)) {}

MessagePump ConversionJob::RowPump() const {
    return [this] {
        if (rowDone_) {
            rowDone_();
        }
        if (stop_.stop_requested()) {
            throw RunError(RunError::Kind::Stopped, "stopped");
        }
    };
}

void ConversionJob::Read(kNcGeometry& table, ProgressControl* progress) {
    table.ReadFile(names_.fileToRead, progress, nullptr, RowPump());
}

JobResult ConversionJob::Convert(const kNcGeometry& table, LineSink& converted,
                                 std::vector<int>* firstLines) {
    JobResult result;
    result.holdsBlock = !HoldsNoBlock(*table.GetTexts());
    result.inch = IsInchProgram(table);
    if (!result.holdsBlock) {
        return result;
    }
    RowTrackingSink tracked(converted);
    ConvertBlocks(table, tolerance_, tracked.Track(RowPump()), tracked, result.report);
    if (firstLines != nullptr) {
        *firstLines = tracked.TakeFirstLines();
    }
    return result;
}

JobResult ConversionJob::ConvertStreaming(kNcGeometry& table, LineSink& converted) {
    JobResult result;
    const StreamedProgram program = chordmill::ConvertStreaming(
        table, names_.fileToRead, tolerance_, RowPump(), converted, result.report);
    result.holdsBlock = program.holdsBlock;
    result.inch = program.inch;
    return result;
}

JobResult ConversionJob::ConvertToFiles(kNcGeometry& table, const String& target, bool withDrawings,
                                        std::size_t& written) {
    AtomicTextFile file(target);
    FileSink fileSink(file);
    std::optional<StreamedDrawings> drawings;
    std::optional<TeeSink> drawnToo;
    RowRead drawOriginal;
    if (withDrawings) {
        drawings.emplace(table, names_);
        drawnToo.emplace(fileSink, drawings->Converted());
        drawOriginal = [&drawings](const kNcGeometry& read, int row) {
            drawings->DrawOriginalRow(read, row);
        };
    }
    LineSink& sink = drawnToo ? static_cast<LineSink&>(*drawnToo) : fileSink;
    JobResult result;
    const StreamedProgram program = chordmill::ConvertStreaming(
        table, names_.fileToRead, tolerance_, RowPump(), sink, result.report, drawOriginal);
    result.holdsBlock = program.holdsBlock;
    result.inch = program.inch;
    if (!result.holdsBlock || result.report.HasErrors()) {
        return result;
    }
    file.Commit();
    written = 1;
    if (drawings) {
        drawings->Save(table, &written);
    }
    return result;
}

void ConversionJob::Write(const TStringList& original, const TStringList& converted,
                          const String& target, bool withDrawings, std::size_t& written) {
    converted.SaveToFile(target);
    written = 1;
    if (withDrawings) {
        WriteDxfFiles(original, converted, names_, RowPump(), &written);
    }
}

}  // namespace chordmill
