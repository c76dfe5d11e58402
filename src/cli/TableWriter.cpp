/*
 * Prints the interpreted rows as tab-separated text, building each line in one reused string and
 * sending it to the stream whole. The appends must stay in the order of the header's names, as
 * nothing else ties a value to its column.
 */
#include "cli/TableWriter.h"

#include "util/NumberText.h"

namespace chordmill {

void WriteTable(const kNcGeometry& geometry, std::ostream& out) {
    out << "row\tx\ty\tz\tcenterX\tcenterY\tcenterZ\tradius\tmotion\tplane\tdistanceMode\t"
           "toolDiameter\tcommentState\tmove\tunformable\tfeed\ttext\n";
    String line;
    // Row 0 of the accessors means the last row, so row 0 itself is read as row -1.
    for (int row = 0; row < geometry.GetCount(); ++row) {
        const int at = row == 0 ? -1 : row;
        line.clear();
        line += std::to_string(row);
        for (double value :
             {geometry.GetX(at), geometry.GetY(at), geometry.GetZ(at), geometry.GetCenterX(at),
              geometry.GetCenterY(at), geometry.GetCenterZ(at), geometry.GetRadius(at)}) {
            line += '\t';
            AppendReal(line, value, 6);
        }
        line += '\t' + std::to_string(geometry.GetMotion(at));
        line += '\t' + std::to_string(geometry.GetPlane(row));
        line += '\t' + std::to_string(geometry.GetDistanceMode(at));
        line += '\t';
        AppendReal(line, geometry.GetToolDiameter(at), 6);
        line += '\t' + std::to_string(static_cast<int>(geometry.GetCommentStateOf(at)));
        line += geometry.IsMove(at) ? "\t1" : "\t0";
        line += geometry.IsArcUnformable(at) ? "\t1" : "\t0";
        line += '\t';
        // Row 0 gets an empty feed; the tabs around it still keep the text in the last column.
        line += row == 0 ? std::string_view() : geometry.GetFeedText(row);
        line += '\t';
        // The text comes last, so a tab inside it cannot shift another column.
        line += geometry.GetTextView(row);
        line += '\n';
        out << line;
    }
}

}  // namespace chordmill
