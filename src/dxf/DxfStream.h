#pragma once

#include <cstdio>

#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/String.h"

namespace chordmill {

// Draws a program row by row while it is read, in memory that does not grow with the
// program. The axis lines come first in a drawing but need the extents of the whole
// program, so the entities wait in a temporary file until Save.
class DxfStream {
  public:
    explicit DxfStream(const kNcToDxf& templates);  // throws FileError without a temporary file
    ~DxfStream();
    DxfStream(const DxfStream&) = delete;
    DxfStream& operator=(const DxfStream&) = delete;

    void DrawRow(const kNcGeometry& geometry, int row);
    // Writes the drawing of the geometry whose rows were drawn, as kNcToDxf::MakeDxf would,
    // replacing path atomically. Throws FileError.
    void Save(const kNcGeometry& geometry, const String& path);

  private:
    void FlushEntities();

    const kNcToDxf& templates_;
    std::FILE* entities_;
    String buffer_;  // entities gathered for the next write
    String entity_;
    kNcToDxf::Pen pen_;
};

}  // namespace chordmill
