#include "cli/CliRun.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/CommandLine.h"
#include "cli/PictureLoader.h"
#include "cli/Profile.h"
#include "cli/TableWriter.h"
#include "cli/TerminalProgress.h"
#include "convert/ArcReport.h"
#include "convert/ArcSelection.h"
#include "convert/ArcWarnings.h"
#include "convert/ConversionJob.h"
#include "convert/ConvertedProgram.h"
#include "convert/FileSafety.h"
#include "convert/OutputFiles.h"
#include "convert/RunSummary.h"
#include "convert/Tolerance.h"
#include "convert/ToleranceGuard.h"
#include "convert/ToolPath.h"
#include "interpreter/Ncgeometry.h"
#include "platform/LineSource.h"
#include "platform/Paths.h"
#include "platform/RunError.h"
#include "util/Counted.h"
#include "util/Text.h"
#include "util/TextEncoding.h"

namespace chordmill {

namespace {

constexpr std::size_t kListedIssues = 20;

void PrintReportLines(const String& text, std::ostream& out) {
    out << ReplaceAll(text, "\r\n", "\n") << '\n';
}

// Prints the converted program, each line with the program's line break.
class PrintedLines : public LineSink {
  public:
    PrintedLines(std::ostream& out, std::string_view lineBreak)
        : out_(out), lineBreak_(lineBreak) {}
    void AddLine(std::string_view line) override {
        block_.assign(line);
        block_ += lineBreak_;
        out_ << block_;
    }

  private:
    std::ostream& out_;
    const String lineBreak_;
    String block_;
};

class Converter {
  public:
    Converter(const CliOptions& options, double tolerance, const ArcChoice& choice,
              std::ostream& out, std::ostream& err)
        : options_(options), tolerance_(tolerance), choice_(choice), out_(out), err_(err) {}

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
                Job().Read(geometry_, progress.Enabled() ? &progress : nullptr);
                progress.Clear();
                WriteTable(geometry_, out_);
                return 0;
            }
            return options_.toStdout ? ConvertToStdout() : ConvertToFile();
        } catch (const RunError& error) {
            if (error.row() > 0) {
                err_ << names_.fileToRead << ':' << error.row() << ": " << error.what() << ": "
                     << Shown(error.blockText()) << '\n';
            } else {
                err_ << "chordmill-cli: " << error.what() << '\n';
            }
        }
        ReportNotWritten();
        return 1;
    }

  private:
    ConversionJob Job(MessagePump rowDone = {}) {
        ConversionJob job(names_, tolerance_, {}, std::move(rowDone));
        ArcChoice choice = choice_;
        choice.recorder = arcReport_ ? &*arcReport_ : nullptr;
        job.ChooseArcs(choice);
        return job;
    }

    // Off a terminal nothing is shown, so nothing is spent on progress either.
    static MessagePump CountRowsOn(TerminalProgress& progress) {
        if (!progress.Enabled()) {
            return {};
        }
        return [&progress] { progress.CountRow(); };
    }

    // A picture needs the whole table and the converted lines of each row; without one the
    // program is streamed, so the table does not grow with it. follower, when given, hears the
    // copied lines and plans.
    JobResult ConvertInto(LineSink& sink, ConvertedLines* follower = nullptr) {
        TerminalProgress progress;
        ConversionJob job = Job(CountRowsOn(progress));
        if (options_.picture.empty()) {
            return job.ConvertStreaming(geometry_, sink, follower);
        }
        job.Read(geometry_, nullptr);
        return job.Convert(geometry_, sink, &firstLines_, follower);
    }

    // Tells what the run found; answers whether its result may be written.
    bool Reported(const JobResult& result) {
        report_ = result.report;
        if (!result.holdsBlock) {
            err_ << "chordmill-cli: " << NoBlockMessage(names_.fileToRead) << '\n';
            return false;
        }
        if (report_.HasErrors()) {
            err_ << DescribeIssues(names_.fileToRead, Shown(report_.errors), report_.errorCount,
                                   kListedIssues);
            return false;
        }
        if (report_.warningCount > 0) {
            err_ << "warning: "
                 << Counted(report_.warningCount, "arc ends off its circle",
                            "arcs end off their circle")
                 << "; converted as the spiral that controls move:\n"
                 << DescribeIssues(names_.fileToRead, Shown(report_.warnings), report_.warningCount,
                                   kListedIssues);
        }
        inch_ = result.inch;
        ConversionReport shownReport = report_;
        shownReport.coarseArcs = Shown(report_.coarseArcs);
        const String coarse = ToleranceWarning(shownReport, tolerance_, inch_, names_.fileToRead);
        if (!coarse.empty()) {
            err_ << "warning: " << coarse;
        }
        ArcFindings shownArcs = report_.arcs;
        shownArcs.compensated = Shown(report_.arcs.compensated);
        shownArcs.offsetAlarms = Shown(report_.arcs.offsetAlarms);
        shownArcs.tooFast = Shown(report_.arcs.tooFast);
        err_ << ArcWarnings(shownArcs, names_.fileToRead, choice_.maxBlockRate);
        return true;
    }

    // The report of every arc: begun before the run, so it can be refused before anything is
    // converted, and put in place only after everything else.
    void BeginArcReport() {
        if (!options_.report.empty()) {
            arcReport_.emplace(options_.report);
        }
    }
    void CommitArcReport() {
        if (arcReport_) {
            arcReport_->Commit();
            ++written_;
        }
    }
    void AddArcReportOutput() {
        if (!options_.report.empty()) {
            outputs_.push_back(options_.report);
        }
    }

    // A line of the program as the terminal shows it: decoded from the program's encoding,
    // which is worked out from the whole file the first time a line needs it.
    String Shown(std::string_view line) {
        if (IsAscii(line)) {
            return String(line);
        }
        if (!encoding_) {
            try {
                encoding_ = GuessFileEncoding(names_.fileToRead);
            } catch (const RunError&) {
                encoding_ = TextEncoding::Latin1;  // gone meanwhile: any bytes read as Latin-1
            }
        }
        return ToUtf8(line, *encoding_);
    }

    std::vector<BlockIssue> Shown(std::vector<BlockIssue> issues) {
        for (BlockIssue& issue : issues) {
            issue.text = Shown(issue.text);
        }
        return issues;
    }

    // The picture is drawn last, after the program and the drawings are in place.
    void AddPictureOutput() {
        if (!options_.picture.empty()) {
            outputs_.push_back(options_.picture);
        }
    }

    // Nothing is replaced that the user did not name, and never the input. Checked before
    // anything is converted, so a refused run writes nothing.
    bool SafeToWrite() {
        // With --stdout the file of --output is not written, so it is no reason to replace one.
        const std::vector<Overwrite> overwrites = FindOverwrites(
            names_.fileToRead, outputs_, options_.toStdout ? String() : String(options_.output));
        if (overwrites.empty()) {
            return true;
        }
        const bool onlyExisting = std::all_of(
            overwrites.begin(), overwrites.end(),
            [](const Overwrite& overwrite) { return overwrite.kind == Overwrite::Kind::Existing; });
        if (onlyExisting && options_.force) {
            return true;
        }
        // The picture is listed last, so it is the path named in any clash it is part of.
        const bool pictureClashes =
            std::any_of(overwrites.begin(), overwrites.end(), [&](const Overwrite& overwrite) {
                return overwrite.kind != Overwrite::Kind::Existing &&
                       overwrite.path == options_.picture;
            });
        const bool reportClashes =
            std::any_of(overwrites.begin(), overwrites.end(), [&](const Overwrite& overwrite) {
                return overwrite.kind != Overwrite::Kind::Existing &&
                       overwrite.path == options_.report;
            });
        err_ << DescribeOverwrites(overwrites)
             << (onlyExisting ? "chordmill-cli: give --force to replace them, or move them away\n"
                 : reportClashes  ? "chordmill-cli: choose another name with --report\n"
                 : pictureClashes ? "chordmill-cli: choose another name with --picture\n"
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
        return names_.fileToRead + ": " +
               RunSummary(report_, options_.tolerance, inch_, Seconds()) + "\n" +
               names_.fileToRead + ": " + ArcSummary(report_);
    }

    int ConvertToFile() {
        const String target =
            options_.output.empty() ? names_.ConvertedPath() : String(options_.output);
        outputs_ = OutputPaths(names_, options_.dxf);
        outputs_.front() = target;
        AddPictureOutput();
        AddArcReportOutput();
        if (!SafeToWrite()) {
            ReportNotWritten();
            return 1;
        }
        BeginArcReport();
        bool written = false;
        if (options_.picture.empty()) {
            JobResult result;
            {
                TerminalProgress progress;
                result = Job(CountRowsOn(progress))
                             .ConvertToFiles(geometry_, target, options_.dxf, written_);
            }
            written = Reported(result);
        } else {
            ConvertedProgram converted;
            if (Reported(ConvertInto(converted.PassingLines(), &converted))) {
                Job().Write(*geometry_.GetTexts(), converted, target, options_.dxf, written_);
                written = WritePicture(converted);
            }
        }
        if (!written) {
            ReportNotWritten();
            return 1;
        }
        CommitArcReport();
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
        AddPictureOutput();
        AddArcReportOutput();
        if (!SafeToWrite()) {
            ReportNotWritten();
            return 1;
        }
        BeginArcReport();
        // Kept until the whole run succeeded, so a failing input prints nothing: as copied lines
        // and plans, whose chords are made again to be printed.
        ConvertedProgram converted;
        if (!Reported(ConvertInto(converted.PassingLines(), &converted)) ||
            !WritePicture(converted)) {
            ReportNotWritten();
            return 1;
        }
        converted.CheckMadeAgain();
        CommitArcReport();
        PrintedLines printed(out_, converted.LineBreak());
        converted.WriteTo(printed);
        if (!options_.quiet) {
            err_ << Summary() << '\n';
        }
        return 0;
    }

    // Draws both programs into the picture file, when one was asked for.
    bool WritePicture(const LineSource& converted) {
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
        if (!WriteToolPathPicture(BuildToolPath(source), kind, options_.pictureWidth,
                                  options_.pictureHeight, options_.picture, error)) {
            err_ << "chordmill-cli: " << error << '\n';
            return false;
        }
        ++written_;
        return true;
    }

    const CliOptions& options_;
    const double tolerance_;
    const ArcChoice choice_;
    std::optional<ArcReportFile> arcReport_;
    std::ostream& out_;
    std::ostream& err_;
    OutputNames names_;
    std::vector<String> outputs_;  // the files this run writes, in order
    std::size_t written_ = 0;      // how many of them are in place
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    kNcGeometry geometry_;
    ConversionReport report_;
    bool inch_ = false;                     // the program works in inches (G20)
    std::optional<TextEncoding> encoding_;  // of the program, once a message needed it
    std::vector<int> firstLines_;           // the converted lines of each row
};

// The arcs the options choose, and the block rate to check.
bool ChoiceOf(const CliOptions& options, ArcChoice& choice, std::string& error) {
    std::string why;
    if (!options.convert.empty() &&
        !ArcKinds::Parse(options.convert, choice.selection.convert, why)) {
        error = "--convert: " + why;
        return false;
    }
    if (!options.keep.empty() && !ArcKinds::Parse(options.keep, choice.selection.keep, why)) {
        error = "--keep: " + why;
        return false;
    }
    if (!options.rewrite.empty() && !RewriteForms::Parse(options.rewrite, choice.rewrite, why)) {
        error = "--rewrite: " + why;
        return false;
    }
    if (!options.maxBlockRate.empty() &&
        !ParseBlockRate(options.maxBlockRate, choice.maxBlockRate, why)) {
        error = "--max-block-rate: " + why;
        return false;
    }
    return true;
}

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
    if (!options.profile.empty() && !ApplyProfile(options.profile, options, error)) {
        err << "chordmill-cli: " << error << '\n';
        return 2;
    }
    double tolerance = 0;
    if (!options.table && !ParseTolerance(options.tolerance, tolerance, error)) {
        err << "chordmill-cli: " << error << '\n';
        return 2;
    }
    ArcChoice choice;
    if (!ChoiceOf(options, choice, error)) {
        err << "chordmill-cli: " << error << "\nTry 'chordmill-cli --help'.\n";
        return 2;
    }
    int status = 0;
    for (const std::string& input : options.inputs) {
        Converter converter(options, tolerance, choice, out, err);
        if (converter.Run(input) != 0) {
            status = 1;
        }
    }
    return status;
}

}  // namespace chordmill
