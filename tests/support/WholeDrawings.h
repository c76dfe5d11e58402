#pragma once

#include "convert/OutputFiles.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

namespace chordmill {

// The drawings of both programs the whole way: each program read into a table at once and
// drawn entity after entity, then saved under the names' DXF paths. What the program draws
// while it converts must be this, byte for byte.
inline void WriteWholeDrawings(const TStringList& originalLines, const TStringList& convertedLines,
                               const OutputNames& names) {
    kNcGeometry geometry;
    TStringList drawing;
    geometry.ReadLines(originalLines);
    kNcToDxf writer(&geometry);
    writer.MakeDxf(drawing);
    drawing.SaveToFile(names.OriginalDxfPath());

    geometry.Reset();
    geometry.ReadLines(convertedLines);
    writer.MakeDxf(drawing);
    drawing.SaveToFile(names.ConvertedDxfPath());
}

}  // namespace chordmill
