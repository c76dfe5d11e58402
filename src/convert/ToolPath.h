#pragma once

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "interpreter/Ncgeometry.h"
#include "platform/LineSource.h"

namespace chordmill {

// How a move is drawn. Chords carry their deviation from the arc in the style: kFirstChord
// plus a bin of kDeviationBins equal parts of the tolerance.
using MoveStyle = std::uint8_t;
inline constexpr MoveStyle kNoMove = 0;
inline constexpr MoveStyle kRapid = 1;
inline constexpr MoveStyle kFeed = 2;
inline constexpr MoveStyle kArc = 3;
inline constexpr MoveStyle kUnconverted = 4;
inline constexpr MoveStyle kFirstChord = 5;
inline constexpr int kDeviationBins = 8;
inline constexpr MoveStyle kHighlight = kFirstChord + kDeviationBins;  // selected, drawn only
inline constexpr int kStyleCount = kHighlight + 1;

inline bool IsChord(MoveStyle style) {
    return style >= kFirstChord && style < kFirstChord + kDeviationBins;
}
MoveStyle ChordStyle(double deviation, double tolerance);

struct Rgb {
    int red, green, blue;
};
// One palette for the window and the picture files.
Rgb StyleColour(MoveStyle style);
// The deviation scale: 0 is no deviation, 1 the tolerance.
Rgb DeviationColour(double fraction);

// A programmed arc in path coordinates: the point at t in [0, 1] is the centre plus the radius
// in the direction startAngle + sweep * t of the plane's axes (u, v), and on the plane's normal
// axis normalStart + normalRise * t.
struct ArcShape {
    float centre[3];
    std::int8_t u, v, normal;
    double radius;
    double startAngle;  // radians
    double sweep;       // radians, positive counter-clockwise in (u, v)
    double normalStart, normalRise;

    void PointAt(double t, double point[3]) const;
};

// A vertex as the layer gives it back.
struct PathPoint {
    float xyz[3];

    float operator[](int axis) const { return xyz[axis]; }
    const float* data() const { return xyz; }
};

struct PathBox {
    float low[3] = {1, 1, 1};
    float high[3] = {0, 0, 0};  // low above high: holds nothing
    MoveStyle style = kNoMove;  // the most telling style inside: the largest

    bool Empty() const { return low[0] > high[0]; }
    void Add(const float point[3]);
    void Add(const PathBox& box);
};

// The moves of one program. Vertex k is the position after row k; move k runs from vertex
// k - 1 to vertex k. Boxes group the moves for drawing: kLeafMoves moves to a leaf, kFanOut
// boxes to each box of the level above, up to one box for the whole layer.
//
// Storage: a converted program has tens of millions of vertices, so each is kept as its
// offset from its leaf's middle in steps of the unit, two bytes an axis; a vertex beyond the
// reach of the steps is kept whole. The unit is the resolution the converted program is
// written in, so that its points are kept as they are.
class PathLayer {
  public:
    static constexpr int kLeafMoves = 64;
    static constexpr int kFanOut = 16;
    static constexpr double kMetricUnit = 0.001;
    static constexpr double kInchUnit = 0.0001;

    PathLayer() = default;
    explicit PathLayer(double unit) : unit_(unit) {}

    double Unit() const { return unit_; }
    int VertexCount() const { return static_cast<int>(styles_.size()); }
    PathPoint Vertex(int k) const;
    MoveStyle Style(int k) const { return styles_[k]; }
    // The arc that move k draws, or nullptr for a straight move.
    const ArcShape* ArcOf(int k) const;
    // The first arc at move k or after it, as an index into Arcs().
    std::size_t ArcIndexFrom(int k) const;
    const std::vector<ArcShape>& Arcs() const { return arcs_; }
    int ArcMove(std::size_t index) const { return arcMoves_[index]; }
    const std::vector<std::vector<PathBox>>& Levels() const { return levels_; }
    const PathBox& Bounds() const;

    // Coarser copies for views in which many moves share a pixel, each twice as coarse as the
    // one before: runs of moves within Spacing of each other become one move of the most
    // telling style among them, arcs become chords that stray by half the spacing at most.
    // Only for drawing the whole layer: their moves are not the program's.
    const std::vector<PathLayer>& Coarser() const { return coarser_; }
    double Spacing() const { return spacing_; }
    // movesSortedAtOnce: how many moves a copy sorts at once to find repeated passes; fewer
    // take less room and more time, and the copies are the same.
    static constexpr std::size_t kMovesSortedAtOnce = std::size_t{1} << 19;
    void BuildCoarser(std::size_t movesSortedAtOnce = kMovesSortedAtOnce);

    void Reserve(int vertices);
    void AddVertex(const float point[3], MoveStyle style);
    // Moves the last vertex added.
    void MoveLastVertex(const float point[3]);
    void SetStyle(int k, MoveStyle style) { styles_[k] = style; }
    void AddArc(int k, const ArcShape& arc);
    void BuildBoxes();

  private:
    // Encodes the open leaf, whose vertices are all added.
    void CloseLeaf();
    // A layer grown move by move gives back the room it grew into beyond its moves.
    void ShrinkToFit();

    double unit_ = kMetricUnit;
    static constexpr std::int16_t kWhole = INT16_MIN;  // the vertex is kept whole
    std::vector<std::int16_t> offsets_;                // three a vertex of the closed leaves
    std::vector<float> middles_;      // three a closed leaf, on the grid of the unit
    std::vector<int> wholeVertices_;  // rising
    std::vector<float> wholePoints_;  // three a whole vertex
    std::vector<float> open_;         // the last leaf's vertices as they were added
    std::vector<MoveStyle> styles_;
    std::vector<ArcShape> arcs_;
    std::vector<int> arcMoves_;  // rising
    std::vector<std::vector<PathBox>> levels_;
    std::vector<PathLayer> coarser_;
    double spacing_ = 0;
};

// Both programs, ready to draw. Coordinates are relative to origin, so that floats keep
// micrometres far from the machine's zero.
struct ToolPath {
    PathLayer original;   // vertex k: row k of the program
    PathLayer converted;  // vertex k: row k of the converted program, its line k - 1
    std::vector<int> firstConvertedLines;  // as ConvertRows gives them
    double origin[3] = {0, 0, 0};
    double tolerance = 0;
    bool inches = false;

    bool Empty() const { return original.VertexCount() == 0; }
    PathBox Bounds() const;
    // The program row that converted line (0-based) came from; -1 when unknown.
    int RowOfConvertedLine(int line) const;
    // The converted lines [first, end) of a program row; empty when unknown.
    std::pair<int, int> ConvertedLinesOfRow(int row) const;
};

struct ToolPathSource {
    const kNcGeometry* original = nullptr;
    // Null or empty: no converted program. Each thread reads it with a cursor of its own.
    const LineSource* convertedLines = nullptr;
    std::vector<int> firstConvertedLines;
    double tolerance = 0.002;
    std::vector<int> unconvertedRows;  // rows drawn in red, in any order
    std::stop_token stop;              // requested: answer as soon as possible
    int threads = 0;                   // to read the converted lines; 0: one a core
    // About how many converted lines the threads read before their vertices join the path:
    // what they read is held as it is until then.
    int linesAtOnce = 1 << 20;
};

// Interprets the converted lines again and builds both layers. Answers an empty path when
// stopped.
ToolPath BuildToolPath(const ToolPathSource& source);

}  // namespace chordmill
