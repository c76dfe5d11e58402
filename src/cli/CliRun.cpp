#include "cli/CliRun.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/PictureLoader.h"
#include "cli/TableWriter.h"
#include "cli/TerminalProgress.h"
#include "convert/ConvertBlocks.h"
#include "convert/FileSafety.h"
#include "convert/LineSink.h"
#include "convert/OutputFiles.h"
#include "convert/RowTracking.h"
#include "convert/RunSummary.h"
#include "convert/StreamConversion.h"
#include "convert/Tolerance.h"
#include "convert/ToleranceGuard.h"
#include "convert/ToolPath.h"
#include "interpreter/Ncgeometry.h"
#include "platform/AtomicTextFile.h"
#include "platform/ExitHandler.h"
#include "platform/FileError.h"
#include "platform/Messages.h"
#include "util/Utility.h"

namespace {

constexpr std::size_t kListedIssues = 20;

// Puts the message and exit handlers of the command line in place for the run: messages go
// to err, and ending the program leaves it to the run to report where and why.
class CliHandlers {
  public:
    explicit CliHandlers(std::ostream& err)
        : previousMessage_(SetMessageHandler([&err](const String& text, const String&) {
              err << "chordmill-cli: " << text << '\n';
          })),
          previousExit_(SetExitHandler([](int) {})) {}
    ~CliHandlers() {
        SetMessageHandler(std::move(previousMessage_));
        SetExitHandler(std::move(previousExit_));
    }
    CliHandlers(const CliHandlers&) = delete;
    CliHandlers& operator=(const CliHandlers&) = delete;

  private:
    MessageHandler previousMessage_;
    ExitHandler previousExit_;
};

void PrintReportLines(const String& text, std::ostream& out) {
    out << ReplaceAll(text, "\r\n", "\n") << '\n';
}

class Converter {
  public:
    Converter(const CliOptions& options, double tolerance, std::ostream& out, std::ostream& err)
        : options_(options), tolerance_(tolerance), out_(out), err_(err) {}

    int Run(const String& input) {
        // The report names the working folder, so a bare file name is taken where it stands.
        std::error_code ignored;
        names_ =
            NamesForInput(std::filesystem::absolute(input, ignored).lexically_normal().string());
        if (IsDrawingFile(names_.fileToRead)) {
            err_ << "chordmill-cli: " << DrawingInputMessage(names_.fileToRead) << '\n';
            return 1;
        }
        try {
            if (options_.table) {
                TerminalProgress progress;
                geometry_.ReadFile(names_.fileToRead, progress.Enabled() ? &progress : nullptr,
                                   nullptr, {});
                progress.Clear();
                WriteTable(geometry_, out_);
                return 0;
            }
            return options_.toStdout ? ConvertToStdout() : ConvertToFile();
        } catch (const FileError& error) {
            err_ << "chordmill-cli: " << error.what() << '\n';
        } catch (const ProgramEnded&) {
            const int row = geometry_.GetCount() - 1;
            err_ << names_.fileToRead << ':' << row
                 << ": the comment brackets ( ) do not balance: " << geometry_.GetText(row) << '\n';
        }
        ReportNotWritten();
        return 1;
    }

  private:
    // Reads, converts and writes block by block, so memory does not grow with the program; a
    // picture needs the whole table and the converted lines of each row, so it reads all first.
    // Every line read is passed to read as well, when given.
    bool Convert(LineSink& sink, LineSink* read = nullptr) {
        // Off a terminal nothing is shown, so nothing is spent on progress either.
        TerminalProgress progress;
        MessagePump countRows;
        if (progress.Enabled()) {
            countRows = [&progress] { progress.CountRow(); };
        }
        bool holdsBlock = false;
        if (options_.picture.empty()) {
            const StreamedProgram program = ConvertStreaming(
                geometry_, names_.fileToRead, tolerance_, countRows, sink, report_, read);
            holdsBlock = program.holdsBlock;
            inch_ = program.inch;
        } else {
            holdsBlock = ConvertWholeTable(countRows, sink, read);
            inch_ = IsInchProgram(geometry_);
        }
        progress.Clear();
        if (!holdsBlock) {
            err_ << "chordmill-cli: " << NoBlockMessage(names_.fileToRead) << '\n';
            return false;
        }
        if (report_.HasErrors()) {
            err_ << DescribeIssues(names_.fileToRead, report_.errors, report_.errorCount,
                                   kListedIssues);
            return false;
        }
        if (report_.warningCount > 0) {
            err_ << "warning: " << report_.warningCount
                 << " arcs end off their circle; converted as programmed:\n"
                 << DescribeIssues(names_.fileToRead, report_.warnings, report_.warningCount,
                                   kListedIssues);
        }
        const String coarse = ToleranceWarning(report_, tolerance_, inch_, names_.fileToRead);
        if (!coarse.empty()) {
            err_ << "warning: " << coarse;
        }
        return true;
    }

    bool ConvertWholeTable(const MessagePump& countRows, LineSink& sink, LineSink* read) {
        geometry_.ReadFile(names_.fileToRead, nullptr, nullptr, {});
        if (HoldsNoBlock(*geometry_.GetTexts())) {
            return false;
        }
        if (read != nullptr) {
            read->SetLineBreak(geometry_.GetTexts()->LineBreak());
            for (int row = 1; row < geometry_.GetCount(); ++row) {
                read->AddLine(geometry_.GetTextView(row));
            }
        }
        RowTrackingSink tracked(sink);
        ConvertBlocks(geometry_, tolerance_, tracked.Track(countRows), tracked, report_);
        firstLines_ = tracked.TakeFirstLines();
        return true;
    }

    // Nothing is replaced that the user did not name, and never the input.
    bool SafeToWrite() {
        const std::vector<Overwrite> overwrites =
            FindOverwrites(names_.fileToRead, outputs_, options_.output);
        if (overwrites.empty()) {
            return true;
        }
        const bool onlyExisting = std::all_of(
            overwrites.begin(), overwrites.end(),
            [](const Overwrite& overwrite) { return overwrite.kind == Overwrite::Kind::Existing; });
        if (onlyExisting && options_.force) {
            return true;
        }
        err_ << DescribeOverwrites(overwrites)
             << (onlyExisting ? "chordmill-cli: give --force to replace them, or move them away\n"
                              : "chordmill-cli: choose another name with --output\n");
        return false;
    }

    void ReportNotWritten() {
        if (written_ == 0) {
            err_ << names_.fileToRead << ": nothing written\n";
        } else {
            err_ << WrittenAndNotWritten(outputs_, written_);
        }
    }

    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

    String Summary() const {
        return names_.fileToRead + ": " + RunSummary(report_, options_.tolerance, Seconds());
    }

    int ConvertToFile() {
        const String target =
            options_.output.empty() ? names_.ConvertedPath() : String(options_.output);
        outputs_ = OutputPaths(names_, options_.dxf);
        outputs_.front() = target;
        if (!SafeToWrite()) {
            ReportNotWritten();
            return 1;
        }
        AtomicTextFile file(target);
        FileSink fileSink(file);
        // The drawings are made from the lines as they are read and written.
        std::optional<StreamedDrawings> drawings;
        std::optional<TeeSink> drawnToo;
        if (options_.dxf) {
            drawings.emplace(geometry_.GetTextView(0));
            drawnToo.emplace(fileSink, drawings->Converted());
        }
        LineSink& sink = drawnToo ? static_cast<LineSink&>(*drawnToo) : fileSink;
        if (!Convert(sink, drawings ? &drawings->Original() : nullptr)) {
            ReportNotWritten();
            return 1;
        }
        file.Commit();
        written_ = 1;
        if (drawings) {
            drawings->Save(names_, &written_);
        }
        if (!options_.picture.empty()) {
            TStringList converted;
            converted.LoadFromFile(target);
            if (!WritePicture(converted)) {
                return 1;
            }
        }
        if (!options_.quiet) {
            OutputNames shown = names_;
            shown.convertedFileName =
                options_.output.empty() ? names_.convertedFileName : PathName(options_.output);
            if (!options_.output.empty()) {
                shown.workingFolder = PathDir(options_.output);
            }
            PrintReportLines(ReportTextA(shown, options_.dxf), out_);
            PrintReportLines(ReportTextB(options_.dxf), out_);
            out_ << Summary() << '\n';
        }
        return 0;
    }

    int ConvertToStdout() {
        // Kept until the whole run succeeded, so a failing input prints nothing.
        TStringList lines;
        StringListSink sink(lines);
        if (!Convert(sink)) {
            ReportNotWritten();
            return 1;
        }
        if (!WritePicture(lines)) {
            return 1;
        }
        String block;
        for (int i = 0; i < lines.Count(); ++i) {
            block.assign(lines[i]);
            block += lines.LineBreak();
            out_ << block;
        }
        if (!options_.quiet) {
            err_ << Summary() << '\n';
        }
        return 0;
    }

    // Draws both programs into the picture file, when one was asked for.
    bool WritePicture(const TStringList& converted) {
        if (options_.picture.empty()) {
            return true;
        }
        ToolPathSource source;
        source.original = &geometry_;
        source.convertedLines = &converted;
        source.firstConvertedLines = firstLines_;
        source.tolerance = tolerance_;
        ViewKind kind = ViewKind::XY;
        ParseViewKind(options_.view, kind);
        std::string error;
        if (!WritePictureWithModule(BuildToolPath(source), kind, options_.pictureWidth,
                                    options_.pictureHeight, options_.picture, error)) {
            err_ << "chordmill-cli: " << error << '\n';
            return false;
        }
        return true;
    }

    const CliOptions& options_;
    const double tolerance_;
    std::ostream& out_;
    std::ostream& err_;
    OutputNames names_;
    std::vector<String> outputs_;  // the files this run writes, in order
    std::size_t written_ = 0;      // how many of them are in place
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    kNcGeometry geometry_;
    ConversionReport report_;
    std::vector<int> firstLines_;  // the converted lines of each row
    bool inch_ = false;            // the program's first G20 or G21 word is G20
};

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        err << "chordmill-cli: " << error << "\nTry 'chordmill-cli --help'.\n";
        return 2;
    }
    if (options.help) {
        out << UsageText();
        return 0;
    }
    if (options.version) {
        out << "chordmill-cli " << CHORDMILL_VERSION << '\n';
        return 0;
    }
    double tolerance = 0;
    if (!options.table && !ParseTolerance(options.tolerance, tolerance, error)) {
        err << "chordmill-cli: " << error << '\n';
        return 2;
    }
    const CliHandlers handlers(err);
    int status = 0;
    for (const std::string& input : options.inputs) {
        Converter converter(options, tolerance, out, err);
        if (converter.Run(input) != 0) {
            status = 1;
        }
    }
    return status;
}
