/*
 * Names the outputs of a conversion, words its report and draws the two DXF files.
 * StreamedDrawings pairs a drawing fed with table rows with a ConvertedDrawing, which takes copied
 * lines and chord plans, keeps its own table and draws runs of inner chords straight from their
 * points. Both are filled piece by piece and put in place by Save, the original first.
 * WriteDxfFiles feeds the same objects from a finished program, with its arcs replayed from their
 * plans.
 */
#include "convert/OutputFiles.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "dxf/DxfStream.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Paths.h"
#include "util/NumberText.h"

namespace chordmill {

String OutputNames::ConvertedPath() const {
    return JoinPath(workingFolder, convertedFileName);
}
String OutputNames::OriginalDxfPath() const {
    return JoinPath(workingFolder, originalDxfName);
}
String OutputNames::ConvertedDxfPath() const {
    return JoinPath(workingFolder, convertedDxfName);
}

OutputNames NamesForInput(const String& chosenPath) {
    OutputNames names;
    if (IsDirectory(chosenPath)) {
        names.workingFolder = chosenPath;
        names.originalFileName = "NcFile.NC";
        names.fileToRead = JoinPath(chosenPath, names.originalFileName);
    } else {
        names.workingFolder = PathDir(chosenPath);
        names.originalFileName = PathName(chosenPath);
        names.fileToRead = chosenPath;
    }
    names.convertedFileName = UniqueFileName(names.fileToRead, "R");
    names.originalDxfName = PathBase(names.fileToRead) + ".dxf";
    // Built from the converted name, not the input's, so the drawing carries the same suffix as
    // the program it shows.
    names.convertedDxfName = PathBase(names.convertedFileName) + ".dxf";
    return names;
}

String ReportTextA(const OutputNames& names, bool withDxf) {
    String text = names.workingFolder + "\r\n" + "\r\n" + names.convertedFileName;
    if (withDxf) {
        text += "\r\n" + names.originalDxfName + "\r\n" + names.convertedDxfName;
    }
    return text;
}

String ReportTextB(bool withDxf) {
    if (withDxf) {
        return "-------------------------\r\nI created multiple files.";
    }
    return "-----------------\r\nI created a file.";
}

// The order must stay that of the writing, original drawing before converted one, since
// WrittenAndNotWritten takes a mere count as the paths in place.
std::vector<String> OutputPaths(const OutputNames& names, bool withDxf) {
    std::vector<String> paths = {names.ConvertedPath()};
    if (withDxf) {
        paths.push_back(names.OriginalDxfPath());
        paths.push_back(names.ConvertedDxfPath());
    }
    return paths;
}

String WrittenAndNotWritten(const std::vector<String>& outputs, std::size_t written) {
    String text;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // With three outputs and written = 1, the first is listed as written and the other two as
        // not written.
        text += (i < written ? "written: " : "not written: ") + outputs[i] + "\n";
    }
    return text;
}

namespace {

// Passes the copied lines and plans on, running the pump before each.
class PumpedLines : public ConvertedLines {
  public:
    // Keeps references to both arguments, so target and pump must outlive it.
    PumpedLines(ConvertedLines& target, const MessagePump& pump) : target_(target), pump_(pump) {}
    void AddCopied(std::string_view line) override {
        Pump();
        target_.AddCopied(line);
    }
    void AddChords(ChordPlan plan) override {
        Pump();
        target_.AddChords(std::move(plan));
    }

  private:
    void Pump() const {
        if (pump_) {
            pump_();
        }
    }

    ConvertedLines& target_;
    const MessagePump& pump_;
};

}  // namespace

void WriteDxfFiles(const TStringList& originalLines, const ConvertedProgram& converted,
                   const OutputNames& names, const MessagePump& pump, std::size_t* saved) {
    // Drawn as a converting run draws them, so that the drawings of a long program need not
    // be held whole in memory.
    kNcGeometry table;
    StreamedDrawings drawings(table, names);
    // The first line is the initial-state text, which the drawings begin with.
    for (int line = 1; line < originalLines.Count(); ++line) {
        if (pump) {
            pump();
        }
        const int row = table.AddBlock(originalLines[line]) - 1;
        drawings.DrawOriginalRow(table, row);
        // Comes after the row is drawn, so only rows already in the drawing are given up.
        if (row % kNcGeometry::kForgetEvery == 0) {
            table.ForgetRowsBefore(row);
        }
    }
    // The arcs are drawn from their plans, as while converting.
    PumpedLines pumped(drawings.Converted(), pump);
    converted.Replay(pumped);
    drawings.Save(table, saved);
}

ConvertedDrawing::ConvertedDrawing(const String& path)
    : writer_(&geometry_), stream_(writer_, path) {}

ConvertedDrawing::ConvertedDrawing(const String& path, const String& templateFolder)
    : writer_(&geometry_, templateFolder), stream_(writer_, path) {}

void ConvertedDrawing::AddCopied(std::string_view line) {
    // A line after unbalanced comment brackets would end the program here, while the
    // conversion may still refuse the block that left them open; Save ends it instead.
    if (unreadLine_ ||
        geometry_.GetCommentStateOf(geometry_.GetCount() - 1) == CommentState::Unbalanced) {
        // Only the first such line is kept; later ones are dropped, as the program ends at it.
        if (!unreadLine_) {
            unreadLine_ = String(line);
        }
        return;
    }
    const int row = geometry_.AddBlock(line) - 1;
    stream_.DrawRow(geometry_, row);
    // A threshold, not a remainder test: ReadLastFeed adds rows without passing here, so an exact
    // multiple could be stepped over.
    if (row >= nextForget_) {
        geometry_.ForgetRowsBefore(row);
        nextForget_ = row + kNcGeometry::kForgetEvery;
    }
}

void ConvertedDrawing::AddChords(ChordPlan plan) {
    ChordStats unused;
    ForEachChordLine(plan, unused, [this](const ChordLine& line) { DrawChordLine(line); });
    // An arc may end on an inner line still waiting; reading it now means that AddCopied finds the
    // table up to date.
    ReadLastFeed();
}

void ConvertedDrawing::AddMadeChords(ChordPlan /*plan*/, const MadeChords& made) {
    made.ForEach([this](const ChordLine& line) { DrawChordLine(line); });
    ReadLastFeed();
}

void ConvertedDrawing::DrawChordLine(const ChordLine& line) {
    if (!line.inner || !DrawnAsPoint(line)) {
        // The table must stand at the last drawn point before it reads the next line, or that line
        // would start from an old position.
        ReadLastFeed();
        AddCopied(line.text);
    }
}

void ConvertedDrawing::Save() {
    if (unreadLine_) {
        geometry_.AddBlock(*unreadLine_);  // ends the program, as reading it does
    }
    stream_.Save(geometry_);
}

bool ConvertedDrawing::DrawnAsPoint(const ChordLine& line) {
    // An empty lastFeed_ means that no run is open, and run_ holds nothing usable until BeginsRun
    // fills it.
    if (lastFeed_.empty() && !BeginsRun(line)) {
        return false;
    }
    if (!ReadPrintedPoint(line, run_.end)) {
        return false;
    }
    geometry_.WidenExtents(run_);
    stream_.DrawFeed(run_.end[0], run_.end[1], compensation_);
    lastFeed_.assign(line.text);
    return true;
}

bool ConvertedDrawing::BeginsRun(const ChordLine& line) {
    const std::optional<kNcGeometry::StraightFeed> read =
        unreadLine_ ? std::nullopt : geometry_.StraightFeedNext(line.text);
    // A feed that moves other axes than the chord's cannot lend its form to the points that
    // follow.
    if (!read || read->axes != line.axes) {
        return false;
    }
    run_ = *read;
    // Taken once from the latest row and used for the whole run, whose lines are plain feeds.
    compensation_ = geometry_.GetCompensation(geometry_.GetCount() - 1);
    // The first point of a run is held against the table's own reading of its line.
    return ReadsAsPrinted(line, read->end);
}

void ConvertedDrawing::ReadLastFeed() {
    if (!lastFeed_.empty()) {
        // Added to the table but not drawn, since its point is in the drawing already.
        geometry_.AddBlock(lastFeed_);
        lastFeed_.clear();
    }
}

StreamedDrawings::StreamedDrawings(const kNcGeometry& table, const OutputNames& names)
    : originalTemplates_(&table),
      original_(originalTemplates_, names.OriginalDxfPath()),
      converted_(names.ConvertedDxfPath()) {
    original_.DrawRow(table, 0);
}

StreamedDrawings::~StreamedDrawings() = default;

void StreamedDrawings::DrawOriginalRow(const kNcGeometry& table, int row) {
    original_.DrawRow(table, row);
}

ConvertedLines& StreamedDrawings::Converted() {
    return converted_;
}

void StreamedDrawings::Save(kNcGeometry& table, std::size_t* saved) {
    original_.Save(table);
    // Counted after each save, so when the second one throws, saved still tells that the first
    // drawing is in place.
    if (saved != nullptr) {
        ++*saved;
    }
    converted_.Save();
    if (saved != nullptr) {
        ++*saved;
    }
}

}  // namespace chordmill
