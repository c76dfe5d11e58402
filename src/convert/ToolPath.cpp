#include "convert/ToolPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <numbers>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_set>

#include "convert/ArcToChords.h"
#include "convert/ConvertedLines.h"
#include "convert/ToleranceGuard.h"
#include "nc/Ncword.h"
#include "util/Text.h"

namespace chordmill {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kRowsBetweenStopChecks = 1 << 14;

void PositionOf(const kNcGeometry& geometry, int row, double point[3]) {
    point[0] = geometry.GetX(row);
    point[1] = geometry.GetY(row);
    point[2] = geometry.GetZ(row);
}

// The arc a row moves on, when it is drawn as one: it needs a centre.
const ArcMove* DrawnArc(const kNcGeometry& geometry, int row) {
    const ArcMove* arc = geometry.GetArc(row);
    return arc != nullptr && arc->radius > 0 ? arc : nullptr;
}

ArcShape ArcOfRow(const ArcMove& move, const double origin[3]) {
    const Frame axes = move.frame;
    ArcShape arc{};
    arc.u = axes.u;
    arc.v = axes.v;
    arc.normal = axes.normal;
    arc.radius = move.radius;
    for (int axis = 0; axis < 3; ++axis) {
        arc.centre[axis] =
            static_cast<float>(axis == axes.normal ? 0 : move.centre[axis] - origin[axis]);
    }
    const double startAngle = std::atan2(move.start[axes.v] - move.centre[axes.v],
                                         move.start[axes.u] - move.centre[axes.u]);
    double endAngle =
        std::atan2(move.end[axes.v] - move.centre[axes.v], move.end[axes.u] - move.centre[axes.u]);
    if (move.fullCircle) {
        endAngle = startAngle + (move.clockwise ? -kTurn : kTurn);
    } else if (move.clockwise && startAngle < endAngle) {
        endAngle -= kTurn;
    } else if (!move.clockwise && startAngle > endAngle) {
        endAngle += kTurn;
    }
    arc.startAngle = startAngle;
    arc.sweep = endAngle - startAngle;
    arc.normalStart = move.start[axes.normal] - origin[axes.normal];
    arc.normalRise = move.end[axes.normal] - move.start[axes.normal];
    return arc;
}

// The most a chord p-q strays from its circle: at its ends, or in its middle where it cuts
// inside the circle.
double ChordDeviation(const double p[3], const double q[3], const double centre[3], double radius,
                      const Frame& axes) {
    const double pu = p[axes.u] - centre[axes.u];
    const double pv = p[axes.v] - centre[axes.v];
    const double qu = q[axes.u] - centre[axes.u];
    const double qv = q[axes.v] - centre[axes.v];
    double deviation =
        std::max(std::fabs(std::hypot(pu, pv) - radius), std::fabs(std::hypot(qu, qv) - radius));
    const double du = qu - pu;
    const double dv = qv - pv;
    const double lengthSquared = du * du + dv * dv;
    if (lengthSquared > 0) {
        const double foot = -(pu * du + pv * dv) / lengthSquared;
        if (foot > 0 && foot < 1) {
            const double fromCentre = std::fabs(pu * dv - pv * du) / std::sqrt(lengthSquared);
            deviation = std::max(deviation, radius - fromCentre);
        }
    }
    return deviation;
}

struct Stopped {};

void CheckStop(const std::stop_token& stop, int row) {
    if (row % kRowsBetweenStopChecks == 0 && stop.stop_requested()) {
        throw Stopped();
    }
}

// Positions beyond this from the path's middle are no machine's: such a block is drawn where
// the one before it ended.
constexpr double kFarthest = 1e9;

bool Drawable(const double point[3], const double origin[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!(std::fabs(point[axis] - origin[axis]) < kFarthest)) {
            return false;
        }
    }
    return true;
}

void ToFloat(const double point[3], const double origin[3], float out[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = static_cast<float>(point[axis] - origin[axis]);
    }
}

// The middle of the program's positions, row 0's initial state and positions no machine
// reaches left out.
void OriginOf(const kNcGeometry& geometry, double origin[3]) {
    const double zero[3] = {0, 0, 0};
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
    bool found = false;
    double point[3];
    for (int row = 1; row < geometry.GetCount(); ++row) {
        PositionOf(geometry, row, point);
        if (!Drawable(point, zero)) {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = found ? std::min(low[axis], point[axis]) : point[axis];
            high[axis] = found ? std::max(high[axis], point[axis]) : point[axis];
        }
        found = true;
    }
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = (low[axis] + high[axis]) / 2;
    }
}

// The origin on the grid of the unit, so that the points of the converted program, which
// lie on it, lie on the layers' grid too.
void PutOnGrid(double origin[3], double unit) {
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = std::round(origin[axis] / unit) * unit;
    }
}

// Row 0 assumes the tool at X0 Y0 Z500, where a program rarely goes. Until a block names an
// axis, the path takes the axis where the program first names it, so that the moves from the
// assumed position are not drawn and the fit covers the program's own moves.
class OwnPositions {
  public:
    explicit OwnPositions(const kNcGeometry& geometry) : geometry_(geometry) {
        constexpr char kLetters[3] = {'X', 'Y', 'Z'};
        int unnamed = 3;
        for (int row = 1; row < geometry.GetCount() && unnamed > 0; ++row) {
            const String code = geometry.GetCodeText(row);
            for (int axis = 0; axis < 3; ++axis) {
                if (firstNamed_[axis] == 0 && HasWord(code, kLetters[axis])) {
                    firstNamed_[axis] = row;
                    --unnamed;
                }
            }
        }
    }

    void At(int row, double point[3]) const {
        PositionOf(geometry_, row, point);
        for (int axis = 0; axis < 3; ++axis) {
            if (row < firstNamed_[axis]) {
                double named[3];
                PositionOf(geometry_, firstNamed_[axis], named);
                point[axis] = named[axis];
            }
        }
    }

    // Whether the row's position still takes an axis from where the program first names it.
    bool Borrows(int row) const {
        return row < std::max({firstNamed_[0], firstNamed_[1], firstNamed_[2]});
    }

  private:
    static bool HasWord(std::string_view code, char letter) {
        bool found = false;
        ForEachWord(BlockWords(code), letter, [&found](std::string_view, double) { found = true; });
        return found;
    }

    const kNcGeometry& geometry_;
    int firstNamed_[3] = {0, 0, 0};  // 0: never named
};

MoveStyle StyleOfRow(const kNcGeometry& geometry, int row) {
    if (DrawnArc(geometry, row)) {
        return kArc;
    }
    if (!geometry.IsMove(row)) {
        return kNoMove;
    }
    return geometry.IsG00(row) ? kRapid : kFeed;
}

// Every block the conversion could use gave it at least one line.
bool WroteNoLines(const ToolPath& path, int row) {
    const auto [first, end] = path.ConvertedLinesOfRow(row);
    return row + 1 < static_cast<int>(path.firstConvertedLines.size()) && first == end;
}

void BuildOriginal(const ToolPathSource& source, ToolPath& path) {
    const kNcGeometry& geometry = *source.original;
    const std::unordered_set<int> unconverted(source.unconvertedRows.begin(),
                                              source.unconvertedRows.end());
    PathLayer& layer = path.original;
    const int rows = geometry.GetCount();
    layer.Reserve(rows);
    const OwnPositions positions(geometry);
    double point[3] = {0, 0, 0};
    double previous[3] = {0, 0, 0};
    float vertex[3] = {0, 0, 0};
    for (int row = 0; row < rows; ++row) {
        CheckStop(source.stop, row);
        std::copy(point, point + 3, previous);
        // Row 0's accessors read the last row: the path starts where row 1 stands.
        positions.At(std::max(row, std::min(1, rows - 1)), point);
        const bool drawable = Drawable(point, path.origin);
        if (drawable) {
            ToFloat(point, path.origin, vertex);
        } else if (row == 0) {
            std::fill(vertex, vertex + 3, 0.0f);
        }
        MoveStyle style = row == 0 ? kNoMove : StyleOfRow(geometry, row);
        if (row > 0 && (unconverted.count(row) > 0 || WroteNoLines(path, row))) {
            style = kUnconverted;
        }
        layer.AddVertex(vertex, drawable ? style : kNoMove);
        // An arc from a borrowed position is drawn straight: its own circle would not meet it.
        if (row > 0 && drawable && Drawable(previous, path.origin) && !positions.Borrows(row - 1)) {
            if (const ArcMove* arc = DrawnArc(geometry, row)) {
                layer.AddArc(row, ArcOfRow(*arc, path.origin));
            }
        }
    }
    layer.BuildBoxes();
}

// Reads the chord lines of one arc as the converted program reads them: from where the arc
// starts, in its distance mode. The table is emptied now and then, so it stays small.
//
// The lines between the first and the closing one of an absolute arc are plain feeds. Once
// the first of them reads as the point it prints, the others are taken from their points
// without reading them; the last one taken is read before any other line, so the table
// stands where reading them all would leave it.
class ChordReader {
  public:
    void Begin(const double start[3], bool incremental) {
        ReadLastTaken();
        if (geometry_.GetCount() > kMostRows) {
            geometry_.Reset();
        }
        char primer[128];
        std::snprintf(primer, sizeof primer, "G90G00X%.9fY%.9fZ%.9f", start[0], start[1], start[2]);
        geometry_.AddBlock(primer);
        if (incremental) {
            geometry_.AddBlock("G91");
        }
        pointsRead_ = false;
    }

    void Read(const ChordLine& line, double point[3]) {
        if (line.inner && pointsRead_ && ReadPrintedPoint(line, last_)) {
            lastTaken_.assign(line.text);
            std::copy(last_, last_ + 3, point);
            return;
        }
        ReadLastTaken();
        geometry_.AddBlock(line.text);
        PositionOf(geometry_, geometry_.GetCount() - 1, point);
        std::copy(point, point + 3, last_);
        pointsRead_ = ReadsAsPrinted(line, point);
    }

  private:
    // Reads the last line taken from its point, if it was not read.
    void ReadLastTaken() {
        if (!lastTaken_.empty()) {
            geometry_.AddBlock(lastTaken_);
            lastTaken_.clear();
        }
    }

    static constexpr int kMostRows = 1 << 16;
    kNcGeometry geometry_;
    bool pointsRead_ = false;  // the inner lines read as the points they print
    double last_[3] = {0, 0, 0};
    String lastTaken_;
};

// The vertices of the converted lines of some rows, set by threads in parts before they are
// added to the layer in order.
struct VertexRun {
    int firstLine = 0;
    std::vector<float> points;  // three a line
    std::vector<MoveStyle> styles;

    VertexRun(int first, int end)
        : firstLine(first),
          points(3 * static_cast<std::size_t>(end - first)),
          styles(static_cast<std::size_t>(end - first)) {}
    void Set(int line, const float vertex[3], MoveStyle style) {
        const auto at = static_cast<std::size_t>(line - firstLine);
        std::copy(vertex, vertex + 3, &points[3 * at]);
        styles[at] = style;
    }
};

// The vertices of the converted lines of rows [firstRow, endRow), from a start where the row
// before them ended: copied lines stand where the program's own rows stand; the chords of each
// arc are read again as the converted program reads them (ChordReader). The table's reads
// write nothing, so threads share it.
void BuildConvertedRows(const ToolPathSource& source, const ToolPath& path, int firstRow,
                        int endRow, const double start[3], VertexRun& run) {
    const kNcGeometry& original = *source.original;
    const std::unique_ptr<LineCursor> lines = source.convertedLines->NewCursor();
    // Lines kept as text tell no numbers: each is read.
    auto* const chords = dynamic_cast<ChordLineCursor*>(lines.get());
    double previous[3] = {start[0], start[1], start[2]};
    double point[3];
    float vertex[3];
    ChordReader reader;
    for (int row = firstRow; row < endRow; ++row) {
        CheckStop(source.stop, row);
        const auto [first, end] = path.ConvertedLinesOfRow(row);
        const ArcMove* arc = path.original.Style(row) == kArc ? DrawnArc(original, row) : nullptr;
        if (arc == nullptr) {
            PositionOf(original, row, point);
            if (!Drawable(point, path.origin)) {
                std::copy(previous, previous + 3, point);
            }
            ToFloat(point, path.origin, vertex);
            for (int line = first; line < end; ++line) {
                run.Set(line, vertex, kNoMove);
            }
            std::copy(point, point + 3, previous);
            continue;
        }
        reader.Begin(previous, arc->incremental);
        for (int line = first; line < end; ++line) {
            ChordLine chord;
            if (chords != nullptr) {
                chord = chords->Chord(line);
            } else {
                chord.text = lines->Line(line);
            }
            reader.Read(chord, point);
            ToFloat(point, path.origin, vertex);
            const bool moves = !std::equal(point, point + 3, previous);
            run.Set(line, vertex,
                    moves ? ChordStyle(ChordDeviation(previous, point, arc->centre, arc->radius,
                                                      arc->frame),
                                       path.tolerance)
                          : kNoMove);
            std::copy(point, point + 3, previous);
        }
    }
}

// The first row from row on after a drawable row that is no arc: the reading can start there
// knowing where it starts without the rows before. endRow when there is none.
int NextPartStart(const kNcGeometry& original, const ToolPath& path, int row, int endRow) {
    for (; row < endRow; ++row) {
        double before[3];
        PositionOf(original, row - 1, before);
        if (path.original.Style(row - 1) != kArc && Drawable(before, path.origin)) {
            return row;
        }
    }
    return endRow;
}

// Rows at which the reading of rows [firstRow, endRow) can split into about pieces parts.
std::vector<int> PieceStarts(const kNcGeometry& original, const ToolPath& path, int firstRow,
                             int endRow, int pieces) {
    std::vector<int> starts = {firstRow};
    for (int piece = 1; piece < pieces; ++piece) {
        const int row = NextPartStart(
            original, path,
            std::max(starts.back() + 1,
                     firstRow + static_cast<int>(static_cast<long long>(endRow - firstRow) * piece /
                                                 pieces)),
            endRow);
        if (row >= endRow) {
            break;
        }
        starts.push_back(row);
    }
    starts.push_back(endRow);
    return starts;
}

// Reads the converted lines of rows [firstRow, endRow) in parts, one a thread, and adds their
// vertices to the layer.
void BuildConvertedSlice(const ToolPathSource& source, ToolPath& path, int firstRow, int endRow,
                         const double start[3], int threads) {
    constexpr int kRowsPerPiece = 4096;
    const kNcGeometry& original = *source.original;
    const std::vector<int>& firstLines = path.firstConvertedLines;
    VertexRun run(firstLines[firstRow], firstLines[endRow]);
    const std::vector<int> starts =
        PieceStarts(original, path, firstRow, endRow,
                    std::min(threads, (endRow - firstRow) / kRowsPerPiece + 1));
    std::vector<std::future<void>> pieces;
    for (std::size_t piece = 1; piece + 1 < starts.size(); ++piece) {
        pieces.push_back(std::async(std::launch::async, [&, piece] {
            double pieceStart[3];
            PositionOf(original, starts[piece] - 1, pieceStart);
            BuildConvertedRows(source, path, starts[piece], starts[piece + 1], pieceStart, run);
        }));
    }
    std::exception_ptr failure;
    try {
        BuildConvertedRows(source, path, starts[0], starts[1], start, run);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::future<void>& piece : pieces) {
        try {
            piece.get();
        } catch (...) {
            failure = failure != nullptr ? failure : std::current_exception();
        }
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
    for (std::size_t at = 0; at < run.styles.size(); ++at) {
        path.converted.AddVertex(&run.points[3 * at], run.styles[at]);
    }
}

// Reads the converted lines a slice of rows after another, so that only the layer's own
// compact vertices grow with the program.
void BuildConverted(const ToolPathSource& source, ToolPath& path) {
    const std::vector<int>& firstLines = path.firstConvertedLines;
    if (source.convertedLines == nullptr || firstLines.size() < 2 ||
        source.convertedLines->Count() != firstLines.back() || firstLines.back() == 0) {
        return;
    }
    const kNcGeometry& original = *source.original;
    PathLayer& layer = path.converted;
    layer.Reserve(firstLines.back() - firstLines[1] + 1);
    double start[3];
    PositionOf(original, std::min(1, original.GetCount() - 1), start);
    if (!Drawable(start, path.origin)) {
        std::copy(path.origin, path.origin + 3, start);
    }
    float vertex[3];
    ToFloat(start, path.origin, vertex);
    // Vertex 0 stands before the first line of row 1.
    layer.AddVertex(vertex, kNoMove);

    const int rows = static_cast<int>(firstLines.size()) - 1;
    const int threads = source.threads > 0
                            ? source.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int firstRow = 1; firstRow < rows;) {
        const auto sliceEnd =
            std::upper_bound(firstLines.begin() + firstRow + 1, firstLines.begin() + rows,
                             firstLines[firstRow] + source.linesAtOnce);
        const int endRow =
            NextPartStart(original, path, static_cast<int>(sliceEnd - firstLines.begin()), rows);
        double sliceStart[3];
        if (firstRow == 1) {
            std::copy(start, start + 3, sliceStart);
        } else {
            PositionOf(original, firstRow - 1, sliceStart);
        }
        BuildConvertedSlice(source, path, firstRow, endRow, sliceStart, threads);
        firstRow = endRow;
    }
    layer.BuildBoxes();
}

}  // namespace

MoveStyle ChordStyle(double deviation, double tolerance) {
    const double fraction = tolerance > 0 ? deviation / tolerance : 1;
    const int bin = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kDeviationBins);
    return static_cast<MoveStyle>(kFirstChord + std::min(bin, kDeviationBins - 1));
}

Rgb DeviationColour(double fraction) {
    // Blue for chords on the arc, through green, to orange at the tolerance; red is kept for
    // blocks that could not be converted.
    static constexpr Rgb kStops[] = {{20, 80, 220}, {0, 170, 90}, {250, 150, 0}};
    const double t = std::clamp(fraction, 0.0, 1.0) * 2;
    const int low = std::min(static_cast<int>(t), 1);
    const double w = t - low;
    const auto mix = [w](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * w)); };
    return {mix(kStops[low].red, kStops[low + 1].red),
            mix(kStops[low].green, kStops[low + 1].green),
            mix(kStops[low].blue, kStops[low + 1].blue)};
}

Rgb StyleColour(MoveStyle style) {
    if (IsChord(style)) {
        return DeviationColour((style - kFirstChord + 0.5) / kDeviationBins);
    }
    switch (style) {
        case kRapid:
            return {150, 150, 150};
        case kFeed:
        case kArc:
            return {40, 40, 40};
        case kUnconverted:
            return {230, 0, 0};
        case kHighlight:
            return {220, 0, 220};
        default:
            return {0, 0, 0};
    }
}

void ArcShape::PointAt(double t, double point[3]) const {
    const double angle = startAngle + sweep * t;
    point[u] = centre[u] + radius * std::cos(angle);
    point[v] = centre[v] + radius * std::sin(angle);
    point[normal] = normalStart + normalRise * t;
}

void PathBox::Add(const float point[3]) {
    if (Empty()) {
        std::copy(point, point + 3, low);
        std::copy(point, point + 3, high);
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], point[axis]);
        high[axis] = std::max(high[axis], point[axis]);
    }
}

void PathBox::Add(const PathBox& box) {
    if (box.Empty()) {
        return;
    }
    Add(box.low);
    Add(box.high);
    style = std::max(style, box.style);
}

const ArcShape* PathLayer::ArcOf(int k) const {
    const std::size_t index = ArcIndexFrom(k);
    return index < arcs_.size() && arcMoves_[index] == k ? &arcs_[index] : nullptr;
}

std::size_t PathLayer::ArcIndexFrom(int k) const {
    return static_cast<std::size_t>(std::lower_bound(arcMoves_.begin(), arcMoves_.end(), k) -
                                    arcMoves_.begin());
}

const PathBox& PathLayer::Bounds() const {
    static const PathBox kEmpty;
    return levels_.empty() || levels_.back().empty() ? kEmpty : levels_.back().front();
}

PathPoint PathLayer::Vertex(int k) const {
    const auto at = static_cast<std::size_t>(k);
    const std::size_t closedLeaves = middles_.size() / 3;
    const std::size_t leaf = at / kLeafMoves;
    PathPoint point;
    if (leaf >= closedLeaves) {
        std::copy_n(&open_[3 * (at - closedLeaves * kLeafMoves)], 3, point.xyz);
        return point;
    }
    const std::int16_t* offset = &offsets_[3 * at];
    if (offset[0] == kWhole) {
        const auto whole = std::lower_bound(wholeVertices_.begin(), wholeVertices_.end(), k);
        std::copy_n(&wholePoints_[3 * static_cast<std::size_t>(whole - wholeVertices_.begin())], 3,
                    point.xyz);
        return point;
    }
    const float* middle = &middles_[3 * leaf];
    for (int axis = 0; axis < 3; ++axis) {
        point.xyz[axis] = static_cast<float>(middle[axis] + offset[axis] * unit_);
    }
    return point;
}

void PathLayer::Reserve(int vertices) {
    offsets_.reserve(3 * static_cast<std::size_t>(vertices));
    styles_.reserve(static_cast<std::size_t>(vertices));
}

void PathLayer::AddVertex(const float point[3], MoveStyle style) {
    if (open_.size() == 3 * kLeafMoves) {
        CloseLeaf();
    }
    open_.insert(open_.end(), point, point + 3);
    styles_.push_back(style);
}

void PathLayer::MoveLastVertex(const float point[3]) {
    std::copy_n(point, 3, open_.end() - 3);
}

void PathLayer::ShrinkToFit() {
    offsets_.shrink_to_fit();
    middles_.shrink_to_fit();
    wholeVertices_.shrink_to_fit();
    wholePoints_.shrink_to_fit();
    styles_.shrink_to_fit();
}

void PathLayer::CloseLeaf() {
    constexpr double kReach = 32767;  // steps either way; the lowest value marks a whole vertex
    const std::size_t first = styles_.size() - kLeafMoves;
    for (int axis = 0; axis < 3; ++axis) {
        float low = open_[axis];
        float high = open_[axis];
        for (std::size_t k = 0; k < kLeafMoves; ++k) {
            low = std::min(low, open_[3 * k + axis]);
            high = std::max(high, open_[3 * k + axis]);
        }
        const double middle = (static_cast<double>(low) + high) / 2;
        middles_.push_back(static_cast<float>(std::round(middle / unit_) * unit_));
    }
    const float* middle = &middles_[middles_.size() - 3];
    for (std::size_t k = 0; k < kLeafMoves; ++k) {
        const float* point = &open_[3 * k];
        double steps[3];
        bool reached = true;
        for (int axis = 0; axis < 3; ++axis) {
            steps[axis] = std::nearbyint((point[axis] - static_cast<double>(middle[axis])) / unit_);
            reached = reached && std::fabs(steps[axis]) <= kReach;
        }
        for (int axis = 0; axis < 3; ++axis) {
            offsets_.push_back(reached ? static_cast<std::int16_t>(steps[axis]) : kWhole);
        }
        if (!reached) {
            wholeVertices_.push_back(static_cast<int>(first + k));
            wholePoints_.insert(wholePoints_.end(), point, point + 3);
        }
    }
    open_.clear();
}

void PathLayer::AddArc(int k, const ArcShape& arc) {
    arcs_.push_back(arc);
    arcMoves_.push_back(k);
}

namespace {

// The points where the arc turns on an axis of its plane: with its ends they bound it.
void AddArcExtremes(const ArcShape& arc, PathBox& box) {
    const double low = std::min(arc.startAngle, arc.startAngle + arc.sweep);
    const double high = std::max(arc.startAngle, arc.startAngle + arc.sweep);
    for (double quarter = std::ceil(low / (kTurn / 4)) * (kTurn / 4); quarter <= high;
         quarter += kTurn / 4) {
        double point[3];
        arc.PointAt((quarter - arc.startAngle) / arc.sweep, point);
        const float corner[3] = {static_cast<float>(point[0]), static_cast<float>(point[1]),
                                 static_cast<float>(point[2])};
        box.Add(corner);
    }
}

// Builds a coarser copy of a layer move by move: a move is kept once it ends at least the
// spacing away from the last kept point.
class Coarsener {
  public:
    Coarsener(PathLayer& out, double spacing) : out_(out), spacingSquared_(spacing * spacing) {}

    void Start(const float point[3]) {
        out_.AddVertex(point, kNoMove);
        std::copy(point, point + 3, kept_);
        std::copy(point, point + 3, last_);
        penUp_ = true;
    }

    // A move that is not drawn: the pen lifts, and lifted moves in a row become one.
    void Lift(const float point[3]) {
        Close();
        if (penUp_ && out_.VertexCount() > 1) {
            out_.MoveLastVertex(point);
        } else {
            out_.AddVertex(point, kNoMove);
        }
        std::copy(point, point + 3, kept_);
        std::copy(point, point + 3, last_);
        penUp_ = true;
    }

    void Draw(const float point[3], MoveStyle style) {
        pending_ = std::max(pending_, style);
        std::copy(point, point + 3, last_);
        double distance = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const double d = point[axis] - kept_[axis];
            distance += d * d;
        }
        if (distance >= spacingSquared_) {
            Close();
        }
    }

    // Ends the run of merged moves where the last one ended.
    void Close() {
        if (pending_ == kNoMove) {
            return;
        }
        out_.AddVertex(last_, pending_);
        std::copy(last_, last_ + 3, kept_);
        pending_ = kNoMove;
        penUp_ = false;
    }

  private:
    PathLayer& out_;
    const double spacingSquared_;
    float kept_[3]{};
    float last_[3]{};
    MoveStyle pending_ = kNoMove;
    bool penUp_ = true;
};

// Points along the arc at most sag away from it, its end left out.
template <typename Visit>
void ArcPoints(const ArcShape& arc, double sag, Visit&& visit) {
    int pieces = 1;
    if (arc.radius > sag) {
        const double step = 2 * std::acos(1 - sag / arc.radius);
        pieces = static_cast<int>(std::min(std::ceil(std::fabs(arc.sweep) / step), 4096.0));
    }
    double point[3];
    for (int i = 1; i < pieces; ++i) {
        arc.PointAt(static_cast<double>(i) / pieces, point);
        const float corner[3] = {static_cast<float>(point[0]), static_cast<float>(point[1]),
                                 static_cast<float>(point[2])};
        visit(corner);
    }
}

PathLayer CoarserCopy(const PathLayer& layer, double spacing) {
    // Its moves stray by half the spacing already: a step of a small part of it is fine
    // enough, and reaches across a leaf of its longer moves.
    PathLayer out(std::max(layer.Unit(), spacing / 256));
    if (layer.VertexCount() == 0) {
        return out;
    }
    Coarsener coarsener(out, spacing);
    coarsener.Start(layer.Vertex(0).data());
    std::size_t arc = 0;
    for (int k = 1; k < layer.VertexCount(); ++k) {
        const MoveStyle style = layer.Style(k);
        if (style == kNoMove) {
            coarsener.Lift(layer.Vertex(k).data());
            continue;
        }
        while (arc < layer.Arcs().size() && layer.ArcMove(arc) < k) {
            ++arc;
        }
        if (arc < layer.Arcs().size() && layer.ArcMove(arc) == k) {
            ArcPoints(layer.Arcs()[arc], spacing / 2,
                      [&](const float point[3]) { coarsener.Draw(point, style); });
        }
        coarsener.Draw(layer.Vertex(k).data(), style);
    }
    coarsener.Close();
    return out;
}

// The cell of a grid of the spacing that holds a point, packed in 21 bits an axis.
std::uint64_t CellOf(const float point[3], double spacing) {
    constexpr std::int64_t kHalfRange = 1 << 20;
    std::uint64_t cell = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double index = std::floor(point[axis] / spacing);
        const auto bounded = static_cast<std::int64_t>(
            std::clamp(index, -static_cast<double>(kHalfRange), kHalfRange - 1.0));
        cell = cell << 21 | static_cast<std::uint64_t>(bounded + kHalfRange);
    }
    return cell;
}

// The cell a move ends in as steps from the cell it starts in, 10 bits an axis; kFar when a
// step is beyond that. A move between near cells is sorted as 16 bytes instead of 24.
constexpr std::uint32_t kFar = UINT32_MAX;
std::uint32_t StepsBetween(std::uint64_t low, std::uint64_t high) {
    constexpr std::uint64_t kAxisMask = (1u << 21) - 1;
    constexpr std::int64_t kReach = 512;
    std::uint32_t steps = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto step = static_cast<std::int64_t>((high >> (21 * axis)) & kAxisMask) -
                          static_cast<std::int64_t>((low >> (21 * axis)) & kAxisMask);
        if (step < -kReach || step >= kReach) {
            return kFar;
        }
        steps |= static_cast<std::uint32_t>(step + kReach) << (10 * axis);
    }
    return steps;
}

// Notes in kept the first of each run of moves that join the same two cells, with the most
// telling style of the run; moves are sorted by their cells, then by their number.
template <typename Move, typename SameCells>
void KeepFirstOfEach(std::vector<Move>& moves, const PathLayer& layer, SameCells same,
                     std::vector<MoveStyle>& kept) {
    std::sort(moves.begin(), moves.end());
    for (std::size_t first = 0, end = 0; first < moves.size(); first = end) {
        MoveStyle style = kNoMove;
        for (end = first; end < moves.size() && same(moves[end], moves[first]); ++end) {
            style = std::max(style, layer.Style(moves[end].Move()));
        }
        kept[static_cast<std::size_t>(moves[first].Move())] = style;
    }
}

// The cells a move joins, the lower first.
struct MoveCells {
    std::uint64_t low, high;
};

MoveCells Joining(std::uint64_t from, std::uint64_t to) {
    return {std::min(from, to), std::max(from, to)};
}

MoveCells CellsOfMove(const PathLayer& layer, int k, double spacing) {
    return Joining(CellOf(layer.Vertex(k - 1).data(), spacing),
                   CellOf(layer.Vertex(k).data(), spacing));
}

// Visits the moves of the layer that are drawn with the cells each joins.
template <typename Visit>
void ForEachDrawnMove(const PathLayer& layer, double spacing, Visit&& visit) {
    std::uint64_t from = CellOf(layer.Vertex(0).data(), spacing);
    for (int k = 1; k < layer.VertexCount(); ++k) {
        const std::uint64_t to = CellOf(layer.Vertex(k).data(), spacing);
        if (layer.Style(k) != kNoMove) {
            visit(k, Joining(from, to));
        }
        from = to;
    }
}

// For each move, its style when it is the first to join its two cells, kNoMove when an earlier
// move joins them already; the first takes the most telling style of all that do.
std::vector<MoveStyle> FirstMovesBetweenCells(const PathLayer& layer, double spacing,
                                              std::size_t movesAtOnce) {
    struct NearMove {
        std::uint64_t low;
        std::uint64_t stepsAndMove;  // the steps above, the move below: sorted by both at once
        int Move() const { return static_cast<int>(stepsAndMove & UINT32_MAX); }
        bool operator<(const NearMove& other) const {
            return low < other.low || (low == other.low && stepsAndMove < other.stepsAndMove);
        }
    };
    struct FarMove {
        std::uint64_t low, high;
        int move;
        int Move() const { return move; }
        bool operator<(const FarMove& other) const {
            return std::tie(low, high, move) < std::tie(other.low, other.high, other.move);
        }
    };
    // The moves are sorted a part at a time, so that a layer of many millions does not hold
    // them all at once. Moves between the same cells share the lower one, so they fall into
    // the same part; each move's part is noted first, so that a part finds its moves again
    // without working out the cells of all.
    std::size_t drawn = 0;
    for (int k = 1; k < layer.VertexCount(); ++k) {
        drawn += layer.Style(k) != kNoMove ? 1 : 0;
    }
    const int parts = static_cast<int>(
        std::min<std::size_t>(drawn / std::max<std::size_t>(movesAtOnce, 1) + 1, 256));
    std::vector<std::uint8_t> partOfMove;
    std::vector<std::size_t> partSizes(static_cast<std::size_t>(parts), 0);
    if (parts > 1) {
        partOfMove.assign(static_cast<std::size_t>(layer.VertexCount()), 0);
        ForEachDrawnMove(layer, spacing, [&](int k, MoveCells cells) {
            const auto part = static_cast<std::uint8_t>(((cells.low * 0x9E3779B97F4A7C15u) >> 32) %
                                                        static_cast<unsigned>(parts));
            partOfMove[static_cast<std::size_t>(k)] = part;
            ++partSizes[part];
        });
    } else {
        partSizes[0] = drawn;
    }

    // Parts keep apart the moves whose first they mark, so two cores take one each.
    std::vector<MoveStyle> kept(static_cast<std::size_t>(layer.VertexCount()), kNoMove);
    const auto keepFirstOfParts = [&](int firstPart, int partStep) {
        std::vector<FarMove> far;
        for (int part = firstPart; part < parts; part += partStep) {
            std::vector<NearMove> near;
            near.reserve(partSizes[static_cast<std::size_t>(part)]);  // so many, no more room
            for (int k = 1; k < layer.VertexCount(); ++k) {
                if (layer.Style(k) == kNoMove ||
                    (parts > 1 && partOfMove[static_cast<std::size_t>(k)] != part)) {
                    continue;
                }
                const MoveCells cells = CellsOfMove(layer, k, spacing);
                const std::uint32_t steps = StepsBetween(cells.low, cells.high);
                if (steps != kFar) {
                    near.push_back({cells.low, static_cast<std::uint64_t>(steps) << 32 |
                                                   static_cast<std::uint32_t>(k)});
                } else {
                    far.push_back({cells.low, cells.high, k});
                }
            }
            // The steps between two cells name the second: no pair of cells is in both lists.
            KeepFirstOfEach(
                near, layer,
                [](const NearMove& a, const NearMove& b) {
                    return a.low == b.low && a.stepsAndMove >> 32 == b.stepsAndMove >> 32;
                },
                kept);
        }
        KeepFirstOfEach(
            far, layer,
            [](const FarMove& a, const FarMove& b) { return a.low == b.low && a.high == b.high; },
            kept);
    };
    if (parts > 1 && std::thread::hardware_concurrency() > 1) {
        std::future<void> odd = std::async(std::launch::async, keepFirstOfParts, 1, 2);
        keepFirstOfParts(0, 2);
        odd.get();
    } else {
        keepFirstOfParts(0, 1);
    }
    return kept;
}

// The layer without the moves that join two cells of the spacing's grid that an earlier move
// joins already: passes over the same place at the same height are drawn once.
PathLayer WithoutRepeats(const PathLayer& layer, double spacing, std::size_t movesSortedAtOnce) {
    const std::vector<MoveStyle> kept = FirstMovesBetweenCells(layer, spacing, movesSortedAtOnce);
    PathLayer out(layer.Unit());
    out.AddVertex(layer.Vertex(0).data(), kNoMove);
    for (int k = 1; k < layer.VertexCount(); ++k) {
        if (kept[k] == kNoMove) {
            continue;
        }
        const PathPoint start = layer.Vertex(k - 1);
        const int last = out.VertexCount() - 1;
        const PathPoint lastKept = out.Vertex(last);
        if (!std::equal(start.xyz, start.xyz + 3, lastKept.xyz)) {
            if (last > 0 && out.Style(last) != kNoMove) {
                out.AddVertex(start.data(), kNoMove);
            } else {
                out.MoveLastVertex(start.data());  // the pen is up there already
            }
        }
        out.AddVertex(layer.Vertex(k).data(), kept[k]);
    }
    return out;
}

}  // namespace

void PathLayer::BuildCoarser(std::size_t movesSortedAtOnce) {
    constexpr int kFewMoves = 20000;
    const PathBox& box = Bounds();
    if (box.Empty() || VertexCount() < kFewMoves) {
        return;
    }
    const double extent =
        std::max({box.high[0] - box.low[0], box.high[1] - box.low[1], box.high[2] - box.low[2]});
    for (double spacing = extent / 4096; spacing < extent; spacing *= 2) {
        const PathLayer& finer = coarser_.empty() ? *this : coarser_.back();
        if (finer.VertexCount() < kFewMoves) {
            break;
        }
        PathLayer copy = WithoutRepeats(CoarserCopy(finer, spacing), spacing, movesSortedAtOnce);
        if (copy.VertexCount() > finer.VertexCount() / 10 * 9) {
            continue;  // it would merge next to nothing: only a coarser one is worth its room
        }
        copy.spacing_ = spacing;
        copy.BuildBoxes();
        copy.ShrinkToFit();
        coarser_.push_back(std::move(copy));
    }
}

void PathLayer::BuildBoxes() {
    levels_.clear();
    const int count = VertexCount();
    std::vector<PathBox> leaves((count + kLeafMoves - 1) / kLeafMoves);
    std::size_t arc = 0;
    for (int k = 1; k < count; ++k) {
        if (styles_[k] == kNoMove) {
            continue;
        }
        PathBox& box = leaves[k / kLeafMoves];
        box.Add(Vertex(k - 1).data());
        box.Add(Vertex(k).data());
        box.style = std::max(box.style, styles_[k]);
        while (arc < arcs_.size() && arcMoves_[arc] < k) {
            ++arc;
        }
        if (arc < arcs_.size() && arcMoves_[arc] == k) {
            AddArcExtremes(arcs_[arc], box);
        }
    }
    levels_.push_back(std::move(leaves));
    while (levels_.back().size() > 1) {
        const std::vector<PathBox>& below = levels_.back();
        std::vector<PathBox> above((below.size() + kFanOut - 1) / kFanOut);
        for (std::size_t i = 0; i < below.size(); ++i) {
            above[i / kFanOut].Add(below[i]);
        }
        levels_.push_back(std::move(above));
    }
}

PathBox ToolPath::Bounds() const {
    PathBox box = original.Bounds();
    box.Add(converted.Bounds());
    return box;
}

int ToolPath::RowOfConvertedLine(int line) const {
    if (line < 0 || firstConvertedLines.empty() || line >= firstConvertedLines.back()) {
        return -1;
    }
    const auto after =
        std::upper_bound(firstConvertedLines.begin(), firstConvertedLines.end(), line);
    return static_cast<int>(after - firstConvertedLines.begin()) - 1;
}

std::pair<int, int> ToolPath::ConvertedLinesOfRow(int row) const {
    if (row < 0 || row + 1 >= static_cast<int>(firstConvertedLines.size())) {
        return {0, 0};
    }
    return {firstConvertedLines[row], firstConvertedLines[row + 1]};
}

ToolPath BuildToolPath(const ToolPathSource& source) {
    ToolPath path;
    try {
        path.tolerance = source.tolerance;
        path.firstConvertedLines = source.firstConvertedLines;
        path.inches = source.original->IsInchProgram();
        const double unit = path.inches ? PathLayer::kInchUnit : PathLayer::kMetricUnit;
        path.original = PathLayer(unit);
        path.converted = PathLayer(unit);
        OriginOf(*source.original, path.origin);
        PutOnGrid(path.origin, unit);
        BuildOriginal(source, path);
        // The program's coarser copies need nothing of the converted lines.
        std::future<void> coarserOriginal =
            std::async(std::launch::async, [&path] { path.original.BuildCoarser(); });
        BuildConverted(source, path);
        coarserOriginal.get();
        path.converted.BuildCoarser();
    } catch (const Stopped&) {
        return {};
    }
    return path;
}

}  // namespace chordmill
