#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/ConvertedLines.h"
#include "convert/ConvertedProgram.h"
#include "dxf/DxfStream.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Progress.h"
#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// The files a conversion reads and writes, worked out once when a file or folder is chosen.
struct OutputNames {
    String workingFolder;      // the file's folder, or the chosen folder itself
    String fileToRead;         // the file, or "NcFile.NC" in the chosen folder
    String originalFileName;   // name with extension of the file to read
    String convertedFileName;  // the first free name_RNN.ext beside it
    String originalDxfName;    // name of the file to read with ".dxf"
    String convertedDxfName;   // name of the converted file with ".dxf"

    String ConvertedPath() const;
    String OriginalDxfPath() const;
    String ConvertedDxfPath() const;
};

// The names for a chosen path: a folder stands for the file "NcFile.NC" in it.
OutputNames NamesForInput(const String& chosenPath);

// The two texts of the report after writing: the folder and the names written, then the
// closing line for one file or for several.
String ReportTextA(const OutputNames& names, bool withDxf);
String ReportTextB(bool withDxf);

// The paths that writing the files puts in place, in the order it writes them.
std::vector<String> OutputPaths(const OutputNames& names, bool withDxf);
// After writing stopped early: the paths in place (the first written of outputs) and the
// ones not written, one line each.
String WrittenAndNotWritten(const std::vector<String>& outputs, std::size_t written);

// Draws the program as read (its lines after the initial-state text) and the converted
// program as StreamedDrawings does, and saves the two drawings under their names. Throws
// FileError when a template cannot be read or a drawing cannot be saved; a drawing saved
// before stays. The pump runs once per line while the programs are read, and once per arc of
// the converted program; saved counts the drawings in place.
void WriteDxfFiles(const TStringList& originalLines, const ConvertedProgram& converted,
                   const OutputNames& names, const MessagePump& pump = {},
                   std::size_t* saved = nullptr);

// The converted program drawn as the conversion hands it over, in memory that does not grow
// with the program. Copied lines are read and drawn row by row; the lines between the first
// and the closing one of an arc are drawn from the points they print, and only the last of
// them is read, as a run of such feeds leaves the table as its last line alone does.
class ConvertedDrawing : public ConvertedLines {
  public:
    // With the templates beside the running program, or in templateFolder.
    explicit ConvertedDrawing(const String& path);
    ConvertedDrawing(const String& path, const String& templateFolder);
    ConvertedDrawing(const ConvertedDrawing&) = delete;
    ConvertedDrawing& operator=(const ConvertedDrawing&) = delete;

    void AddCopied(std::string_view line) override;
    void AddChords(ChordPlan plan) override;
    void AddMadeChords(ChordPlan plan, const MadeChords& made) override;
    // Ends the drawing and puts it in place (DxfStream::Save).
    void Save();

  private:
    void DrawChordLine(const ChordLine& line);
    // Draws an inner chord line from its point where the table would read it as a plain
    // straight feed; false where it must be read.
    bool DrawnAsPoint(const ChordLine& line);
    // Whether the table reads line as a plain straight feed to its point, which a run of such
    // feeds then starts with.
    bool BeginsRun(const ChordLine& line);
    // Reads the last feed drawn from its point, which leaves the table as reading them all.
    void ReadLastFeed();

    int nextForget_ = kNcGeometry::kForgetEvery;
    std::optional<String> unreadLine_;
    String lastFeed_;  // the last inner line drawn from its point and not read yet
    // The feed of the run, its axes set to each point in turn; its texts are not used.
    kNcGeometry::StraightFeed run_;
    int compensation_ = 0;

    kNcGeometry geometry_;
    kNcToDxf writer_;
    DxfStream stream_;
};

// The drawings of both programs, made while the program is converted: the original is drawn
// from the rows of the table that the conversion reads, as they are read, the converted
// program from what the conversion hands over (ConvertedDrawing). Save puts the two in place.
class StreamedDrawings {
  public:
    // table is the conversion's, before it reads the program: its initial row is drawn first,
    // as a table read whole holds its initial-state text as its first line. The drawings
    // are written to the names' DXF paths as they are drawn, under temporary names until Save.
    StreamedDrawings(const kNcGeometry& table, const OutputNames& names);
    ~StreamedDrawings();
    StreamedDrawings(const StreamedDrawings&) = delete;
    StreamedDrawings& operator=(const StreamedDrawings&) = delete;

    // Draws a row just read into the table.
    void DrawOriginalRow(const kNcGeometry& table, int row);
    // Where the conversion hands the converted program, copied lines and arcs in their order.
    ConvertedLines& Converted();
    // Throws FileError when a template cannot be read or a drawing cannot be saved; a drawing
    // saved before stays. saved counts the drawings in place.
    void Save(kNcGeometry& table, std::size_t* saved);

  private:
    kNcToDxf originalTemplates_;
    DxfStream original_;
    ConvertedDrawing converted_;
};

}  // namespace chordmill
