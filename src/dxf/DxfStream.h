#pragma once

#include <exception>
#include <optional>

#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/AtomicTextFile.h"
#include "platform/String.h"

namespace chordmill {

// Draws a program row by row while it is read, in memory that does not grow with the
// program: the header goes into the drawing's file at once, every entity as it is drawn, and
// the axis lines, which need the extents of the whole program, at the end.
class DxfStream {
  public:
    // A drawing that cannot be begun (no header template, no file in the folder) draws
    // nothing and reports its error when it is saved, as a drawing made at the end would.
    DxfStream(const kNcToDxf& templates, const String& path);

    // Reads line into geometry and draws its row; answers the last row of the table. A run
    // of straight feeds of one kind (StraightFeed::Kind) is drawn feed by feed but read as
    // its last line, once the run ends (kNcGeometry::StraightFeedOf):
    // the table ends as reading every line would leave it, for a fraction of the cost.
    // Throws what reading throws.
    int ReadLine(kNcGeometry& geometry, std::string_view line);
    // Draws a row of a table read elsewhere, as the rows arrive; Save then ends the drawing
    // with that table.
    void DrawRow(const kNcGeometry& geometry, int row);
    // Ends the drawing of the geometry whose lines were read, as kNcToDxf::MakeDxf would draw
    // it, and puts it in place of path atomically. Throws FileError.
    void Save(kNcGeometry& geometry);

  private:
    void AddEntity(std::string_view entity);
    // Ends the entity at the end of the buffer.
    void EndEntity();
    // What geometry's last row decides of the straight feeds read next, worked out once a row.
    const kNcGeometry::FeedContext& FeedContextOf(const kNcGeometry& geometry);
    // Reads the last line of the run of straight feeds into geometry, which drew it already.
    void EndRun(kNcGeometry& geometry);
    // Opens the file anew with the header template in it.
    void Begin();
    void FlushEntities();

    const kNcToDxf& templates_;
    String path_;
    std::optional<AtomicTextFile> file_;
    std::exception_ptr beginError_;
    String buffer_;  // entities gathered for the next write
    String entity_;
    kNcToDxf::Pen pen_;
    String runLine_;        // the last straight feed of the run not read yet; empty without a run
    unsigned runKind_ = 0;  // StraightFeed::Kind of the run
    kNcGeometry::FeedContext feedContext_;
    int feedContextRows_ = -1;  // the rows of the table it was worked out for
};

}  // namespace chordmill
