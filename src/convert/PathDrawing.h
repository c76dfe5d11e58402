#pragma once

#include <string_view>
#include <vector>

#include "convert/ToolPath.h"

namespace chordmill {

enum class ViewKind { XY, XZ, YZ, Iso };

// Reads "xy", "xz", "yz" or "iso"; answers false for anything else.
bool ParseViewKind(std::string_view text, ViewKind& kind);

struct ScreenPoint {
    double x = 0, y = 0;
};

// A rectangle of the screen, in pixels.
struct ScreenArea {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// An orthographic view of path coordinates on a screen whose y grows downwards: the view's
// right and up directions, pixels per unit, and where the path's origin lands.
class PathView {
  public:
    PathView() { SetKind(ViewKind::XY); }

    void SetKind(ViewKind kind);
    ViewKind Kind() const { return kind_; }
    // Turns the isometric view by degrees about the vertical axis and up or down.
    void Turn(double aroundDegrees, double upDegrees);

    // Where a point lands at one pixel per unit with the origin at (0, 0).
    ScreenPoint Unscaled(double x, double y, double z) const;
    // The unscaled rectangle from low to high in sight, centred, with margin pixels left on
    // every side.
    void Fit(ScreenPoint low, ScreenPoint high, double width, double height, double margin);
    // Scales by factor keeping the path point under (x, y) where it is.
    void ZoomAbout(double x, double y, double factor);
    void Pan(double dx, double dy);

    ScreenPoint Project(double x, double y, double z) const;
    ScreenPoint Project(const float point[3]) const {
        return Project(point[0], point[1], point[2]);
    }
    // Half the width and height of the box's picture around the centre's picture.
    ScreenPoint HalfExtent(const PathBox& box) const;
    // The same view on a screen with factor times the pixels.
    PathView Magnified(double factor) const;
    double Scale() const { return scale_; }                      // pixels per unit
    ScreenPoint Offset() const { return {originX_, originY_}; }  // where the origin lands
    // Whether the two views differ by a shift at most.
    bool SameProjection(const PathView& other) const;
    // Whether the two views look the same way: they differ by a shift and a scale at most.
    bool SameDirection(const PathView& other) const;

  private:
    void SetAngles(double aroundDegrees, double upDegrees);

    ViewKind kind_ = ViewKind::XY;
    double around_ = 45, up_ = 35.26;  // the isometric view's angles
    double right_[3] = {1, 0, 0};
    double upward_[3] = {0, 1, 0};
    double scale_ = 1;
    double originX_ = 0, originY_ = 0;
};

// Receives what there is to draw, in screen coordinates.
class PathCanvas {
  public:
    virtual ~PathCanvas() = default;
    virtual void Line(MoveStyle style, ScreenPoint from, ScreenPoint to) = 0;
    // Moves that together fit in a pixel.
    virtual void Dot(MoveStyle style, ScreenPoint at) = 0;
};

struct MoveRange {
    int first = 0, last = -1;  // moves first to last; empty when last < first
};

// Draws the moves of the range that lie within the area: arcs as arcs, anything smaller than a
// pixel merged. With highlight set, every move is drawn as kHighlight.
void DrawMoves(const PathLayer& layer, const PathView& view, ScreenArea area, MoveRange range,
               bool highlight, PathCanvas& canvas);

// Fits the view to every point of both programs.
void FitToolPath(const ToolPath& path, PathView& view, double width, double height, double margin);

// How closely a picture follows the path: exactly, merged moves within a pixel; or roughly,
// for frames in the middle of a gesture, with so few moves that any view draws quickly.
enum class Detail { Exact, Rough };

// Both programs: the original first, the converted chords over it.
void DrawToolPath(const ToolPath& path, const PathView& view, ScreenArea area, PathCanvas& canvas,
                  Detail detail = Detail::Exact);

// The move whose picture passes nearest (x, y), within reach pixels; -1 when none does.
int PickMove(const PathLayer& layer, const PathView& view, double x, double y, double reach);

// A length of 1, 2 or 5 times a power of ten that shows about as long as pixels.
double RoundScaleLength(double pixels, double pixelsPerUnit);

}  // namespace chordmill
