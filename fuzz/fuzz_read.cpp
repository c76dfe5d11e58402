// Arbitrary bytes as an NC program: reading must never crash, and every row it stored must
// answer every accessor.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

using namespace chordmill;

namespace {

// Folds what the accessors answer into one value, so that none of the calls is dropped.
double TouchRow(const kNcGeometry& geometry, int row) {
    const double values[] = {
        geometry.GetX(row),
        geometry.GetY(row),
        geometry.GetZ(row),
        geometry.GetCenterX(row),
        geometry.GetCenterY(row),
        geometry.GetCenterZ(row),
        geometry.GetRadius(row),
        geometry.GetToolDiameter(row),
        static_cast<double>(geometry.IsG00(row) + geometry.IsG01(row) + geometry.IsG02(row) +
                            geometry.IsG03(row) + geometry.IsCycle(row) + geometry.IsMove(row) +
                            geometry.IsArcUnformable(row)),
        static_cast<double>(geometry.GetCompensation(row)),
        static_cast<double>(geometry.GetPlane(row)),
        static_cast<double>(geometry.GetDistanceMode(row)),
        static_cast<double>(geometry.GetMotion(row)),
        static_cast<double>(static_cast<int>(geometry.GetCommentStateOf(row))),
        static_cast<double>(geometry.GetFeed(row)),
        static_cast<double>(geometry.GetFeedText(row).size()),
    };
    double sum = 0;
    for (double value : values) {
        sum += value;
    }
    return sum;
}

void CheckRows(const TStringList& lines, const kNcGeometry& geometry, bool complete) {
    const int rows = geometry.GetCount();
    if (complete ? rows != lines.Count() + 1 : rows > lines.Count()) {
        Violated("one row per line read", geometry.GetTextView(rows - 1));
    }
    if (!complete && geometry.GetCommentStateOf(rows - 1) != CommentState::Unbalanced) {
        Violated("the reading ends only after unbalanced comments", geometry.GetTextView(rows - 1));
    }
    for (int row = 1; row < rows; ++row) {
        if (geometry.GetTextView(row) != lines[row - 1]) {
            Violated("a row keeps its line byte for byte", lines[row - 1]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TStringList lines;
    lines.AddText(AsText(data, size));
    kNcGeometry geometry;
    const bool complete = ReadProgram(lines, geometry);
    CheckRows(lines, geometry, complete);

    const int rows = geometry.GetCount();
    double sum = geometry.GetMinX() + geometry.GetMaxX() + geometry.GetMinY() + geometry.GetMaxY();
    std::size_t textSize = 0;
    // Rows outside the table clamp into it.
    for (int row = -1; row <= rows; ++row) {
        sum += TouchRow(geometry, row);
    }
    for (int row = 0; row < rows; ++row) {
        textSize += geometry.GetText(row).size() + geometry.GetCodeText(row).size() +
                    geometry.GetCommentText(row).size();
        sum += static_cast<double>(static_cast<int>(geometry.GetCommentState(row)));
    }
    sum += static_cast<double>(geometry.GetUnformableArcRows().size() + textSize);
    // A volatile store keeps the optimiser from dropping the calls above.
    volatile double kept = sum;
    (void)kept;
    return 0;
}
