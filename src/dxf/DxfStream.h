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

    // Draws a straight feed to (x, y) that a row with the given cutter compensation code
    // would draw (kNcToDxf::DrawFeed), for a feed the table reads without drawing it.
    void DrawFeed(double x, double y, int compensation);
    // Draws a row of the table, as the rows arrive; Save then ends the drawing with that
    // table.
    void DrawRow(const kNcGeometry& geometry, int row);
    // Ends the drawing of the geometry whose lines were read, as kNcToDxf::MakeDxf would draw
    // it, and puts it in place of path atomically. Throws FileError.
    void Save(const kNcGeometry& geometry);

  private:
    void AddEntity(std::string_view entity);
    // Ends the entity at the end of the buffer.
    void EndEntity();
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
};

}  // namespace chordmill
