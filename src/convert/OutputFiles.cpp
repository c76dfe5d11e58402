#include "convert/OutputFiles.h"

#include <optional>

#include "dxf/DxfStream.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Paths.h"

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
        text += (i < written ? "written: " : "not written: ") + outputs[i] + "\n";
    }
    return text;
}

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
        if (row % kNcGeometry::kForgetEvery == 0) {
            table.ForgetRowsBefore(row);
        }
    }
    LineSink& convertedDrawing = drawings.Converted();
    const std::unique_ptr<LineCursor> convertedLines = converted.NewCursor();
    for (int line = 0; line < converted.Count(); ++line) {
        if (pump) {
            pump();
        }
        convertedDrawing.AddLine(convertedLines->Line(line));
    }
    drawings.Save(table, saved);
}

// A program drawn line by line as it arrives, keeping only the rows the next lines need.
class StreamedDrawings::Drawing : public LineSink {
  public:
    explicit Drawing(const String& path) : writer_(&geometry_), stream_(writer_, path) {}
    void AddLine(std::string_view line) override {
        // A line after unbalanced comment brackets would end the program here, while the
        // conversion may still refuse the block that left them open; Save ends it instead.
        if (unreadLine_ ||
            geometry_.GetCommentStateOf(geometry_.GetCount() - 1) == CommentState::Unbalanced) {
            if (!unreadLine_) {
                unreadLine_ = String(line);
            }
            return;
        }
        const int row = stream_.ReadLine(geometry_, line);
        if (row >= nextForget_) {
            geometry_.ForgetRowsBefore(row);
            nextForget_ = row + kNcGeometry::kForgetEvery;
        }
    }
    void Save() {
        if (unreadLine_) {
            stream_.ReadLine(geometry_, *unreadLine_);  // ends the program, as reading it does
        }
        stream_.Save(geometry_);
    }

  private:
    int nextForget_ = kNcGeometry::kForgetEvery;
    std::optional<String> unreadLine_;

    kNcGeometry geometry_;
    kNcToDxf writer_;
    DxfStream stream_;
};

StreamedDrawings::StreamedDrawings(const kNcGeometry& table, const OutputNames& names)
    : originalTemplates_(&table),
      original_(originalTemplates_, names.OriginalDxfPath()),
      converted_(std::make_unique<Drawing>(names.ConvertedDxfPath())),
      convertedInBackground_(std::make_unique<BackgroundSink>(*converted_)) {
    original_.DrawRow(table, 0);
}

StreamedDrawings::~StreamedDrawings() = default;

void StreamedDrawings::DrawOriginalRow(const kNcGeometry& table, int row) {
    original_.DrawRow(table, row);
}

LineSink& StreamedDrawings::Converted() {
    return *convertedInBackground_;
}

void StreamedDrawings::Save(kNcGeometry& table, std::size_t* saved) {
    original_.Save(table);
    if (saved != nullptr) {
        ++*saved;
    }
    convertedInBackground_->Finish();
    converted_->Save();
    if (saved != nullptr) {
        ++*saved;
    }
}

}  // namespace chordmill
