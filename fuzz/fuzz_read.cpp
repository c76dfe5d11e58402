// Arbitrary bytes as an NC program: reading must never crash, and every row it stored must
// answer every accessor.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "support/TableWords.h"

using namespace chordmill;

namespace {

// Folds what the accessors answer into one value, so that none of the calls is dropped.
double TouchRow(const kNcGeometry& geometry, int row) {
    // The yes/no answers are added as integers before the cast, so that entry is the number of
    // them that hold for the row. The comment state is cast twice because an enum class does not
    // convert to a number by itself.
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

// Row 0 is there before any line is read, so line i stands in row i + 1. Three lines read to the
// end give 4 rows; a reading that stopped early gives at most 3, since at least the last line was
// never stored.
void CheckRows(const TStringList& lines, const kNcGeometry& geometry, bool complete) {
    const int rows = geometry.GetCount();
    if (complete ? rows != lines.Count() + 1 : rows > lines.Count()) {
        Violated("one row per line read", geometry.GetTextView(rows - 1));
    }
    // The line that ended the reading is itself stored, as the last row, so its comment state must
    // show why the reading stopped.
    if (!complete && geometry.GetCommentStateOf(rows - 1) != CommentState::Unbalanced) {
        Violated("the reading ends only after unbalanced comments", geometry.GetTextView(rows - 1));
    }
    for (int row = 1; row < rows; ++row) {
        if (geometry.GetTextView(row) != lines[row - 1]) {
            Violated("a row keeps its line byte for byte", lines[row - 1]);
        }
    }
}

// The table read with AddBlockInFull only, up to where AddBlock's reading ended.
void ReadInFull(const TStringList& lines, int rows, kNcGeometry& geometry) {
    for (int i = 0; i + 1 < rows; ++i) {
        geometry.AddBlockInFull(lines[i]);
    }
}

// Compares representations, not values: a NaN equals a NaN of the same bits, which == would deny,
// while 0.0 and -0.0 differ, which == would miss.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameArc(const ArcMove* a, const ArcMove* b) {
    // A null pointer stands for a row without an arc: two nulls agree, one null against an arc
    // does not, and neither is dereferenced below.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!SameBits(a->start[axis], b->start[axis]) || !SameBits(a->end[axis], b->end[axis]) ||
            !SameBits(a->centre[axis], b->centre[axis])) {
            return false;
        }
    }
    return SameBits(a->radius, b->radius) && a->clockwise == b->clockwise &&
           a->fullCircle == b->fullCircle && a->helix == b->helix &&
           a->startUnknownRow == b->startUnknownRow && a->chordless == b->chordless;
}

// Straight feeds take a short way into the table, which must leave every row as the whole way.
void CheckShortWay(const kNcGeometry& shortWay, const kNcGeometry& wholeWay) {
    // The two lists are walked with one index, so WordsOf must list the words of both tables in
    // the same order.
    const auto shortWords = WordsOf(shortWay);
    const auto wholeWords = WordsOf(wholeWay);
    for (int row = 0; row < shortWay.GetCount(); ++row) {
        // TouchRow compares only a sum, in which differences could cancel out; the texts and the
        // words are therefore also compared one by one.
        bool same = SameBits(TouchRow(shortWay, row), TouchRow(wholeWay, row)) &&
                    SameArc(shortWay.GetArc(row), wholeWay.GetArc(row)) &&
                    shortWay.IsMotionless(row) == wholeWay.IsMotionless(row) &&
                    shortWay.HoldsUnreadWord(row) == wholeWay.HoldsUnreadWord(row) &&
                    shortWay.GetFeedText(row) == wholeWay.GetFeedText(row);
        for (std::size_t w = 0; w < shortWords.size(); ++w) {
            same = same && shortWords[w]->GetText(row) == wholeWords[w]->GetText(row) &&
                   SameBits(shortWords[w]->Get(row), wholeWords[w]->Get(row));
        }
        if (!same) {
            Violated("a straight feed read the short way leaves its row as the whole way",
                     shortWay.GetTextView(row));
        }
    }
    // The extents belong to the whole table rather than to a row, so they are compared once, after
    // the rows.
    if (!SameBits(shortWay.GetMinX(), wholeWay.GetMinX()) ||
        !SameBits(shortWay.GetMaxX(), wholeWay.GetMaxX()) ||
        !SameBits(shortWay.GetMinY(), wholeWay.GetMinY()) ||
        !SameBits(shortWay.GetMaxY(), wholeWay.GetMaxY())) {
        Violated("straight feeds read the short way widen the extents as the whole way", "");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TStringList lines;
    lines.AddText(AsText(data, size));
    kNcGeometry geometry;
    const bool complete = ReadProgram(lines, geometry);
    // A reading that ended early is checked too: the rows stored up to that point must keep the
    // same rules.
    CheckRows(lines, geometry, complete);
    kNcGeometry wholeWay;
    // The row count of the first reading bounds the second, so this has to follow ReadProgram.
    ReadInFull(lines, geometry.GetCount(), wholeWay);
    CheckShortWay(geometry, wholeWay);

    const int rows = geometry.GetCount();
    double sum = geometry.GetMinX() + geometry.GetMaxX() + geometry.GetMinY() + geometry.GetMaxY();
    std::size_t textSize = 0;
    // Rows outside the table clamp into it.
    for (int row = -1; row <= rows; ++row) {
        sum += TouchRow(geometry, row);
    }
    // The text accessors are called only for rows the table holds, from 0 to rows - 1, unlike the
    // loop above.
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
