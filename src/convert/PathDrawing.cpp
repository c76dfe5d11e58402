/*
 * Projects a tool path onto the screen, draws it through a PathCanvas and finds the move under a
 * point. PathView holds direction, scale and origin; LayerWalker descends a layer's box tree and
 * passes on only the leaves in sight, either to MoveDrawer, which merges steps under a pixel, or
 * to MoveMeasure, which looks for the nearest move. DrawToolPath first chooses a coarser copy of
 * each layer when the scale allows it, while PickMove works on the layer it is given, so that its
 * answer is a move of that layer. Move k runs from vertex k - 1 to vertex k throughout.
 */
#include "convert/PathDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace chordmill {

namespace {

// Also the starting value in Fit, where a scale still equal to it means that no span limited it.
constexpr double kLargestScale = 1e9;
constexpr double kSmallestScale = 1e-9;
// Bounds the work for one arc however far the view is zoomed in.
constexpr int kMostArcSegments = 4096;
constexpr double kArcSag = 0.25;  // pixels between an arc and the segments that draw it

double Dot3(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

bool Near(ScreenPoint a, ScreenPoint b) {
    return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1;
}

double DistanceToSegment(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // t is the place of the nearest point along the segment, 0 at a and 1 at b. A segment without
    // length gets 0, which makes the result the distance to a and avoids dividing by zero.
    double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How many straight pieces draw the arc within kArcSag pixels.
int ArcSegments(const ArcShape& arc, double scale) {
    const double pixels = arc.radius * scale;
    // An arc this small is within the sag as one line. Leaving here also keeps the division below
    // from a zero radius and the argument of acos between 0 and 1.
    if (pixels <= kArcSag) {
        return 1;
    }
    // A chord over the angle s strays r * (1 - cos(s / 2)) from its arc, solved here for s. With a
    // radius of 100 pixels the step is about 0.1415 radians, so a full circle takes 45 pieces.
    const double step = 2 * std::acos(1 - kArcSag / pixels);
    // At a huge radius the step can round to 0, hence the floor under it; the clamp then comes
    // before the cast, so the int cannot overflow.
    const double pieces = std::ceil(std::fabs(arc.sweep) / std::max(step, 1e-9));
    return static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMostArcSegments)));
}

// Walks the box tree of a layer and hands the canvas what is in sight.
class LayerWalker {
  public:
    // area: left, top, right and bottom of what is in sight. Boxes smaller than a pixel go to
    // the tiny callback only when mergeTiny is set.
    LayerWalker(const PathLayer& layer, const PathView& view, const double (&area)[4],
                MoveRange range, bool mergeTiny)
        : layer_(layer), view_(view), range_(range), mergeTiny_(mergeTiny) {
        std::copy(area, area + 4, area_);
        // Move 0 has no start vertex, so the range begins at 1 at the earliest and ends at the
        // last vertex.
        range_.first = std::max(range_.first, 1);
        range_.last = std::min(range_.last, layer.VertexCount() - 1);
    }

    // Calls leaf(k0, k1) for the moves of every leaf in sight and tiny(box, centre) for every
    // box in sight that fits in a pixel.
    template <typename Leaf, typename Tiny>
    void Walk(Leaf&& leaf, Tiny&& tiny) {
        const auto& levels = layer_.Levels();
        if (levels.empty() || range_.last < range_.first) {
            return;
        }
        // Moves covered by the box at the top: with 64 moves a leaf and 16 boxes to a parent,
        // three levels give 64 * 16 * 16 = 16384.
        long long span = PathLayer::kLeafMoves;
        for (std::size_t level = 1; level < levels.size(); ++level) {
            span *= PathLayer::kFanOut;
        }
        Visit(static_cast<int>(levels.size()) - 1, 0, span, leaf, tiny);
    }

  private:
    template <typename Leaf, typename Tiny>
    void Visit(int level, std::size_t index, long long span, Leaf& leaf, Tiny& tiny) {
        const PathBox& box = layer_.Levels()[level][index];
        // The box at index covers the moves from index * span up to the one before (index + 1) *
        // span; leaf 3 of 64 moves covers 192 to 255.
        const long long first = static_cast<long long>(index) * span;
        if (box.Empty() || first + span <= range_.first || first > range_.last) {
            return;
        }
        const float centre[3] = {(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2,
                                 (box.low[2] + box.high[2]) / 2};
        const ScreenPoint middle = view_.Project(centre);
        const ScreenPoint half = view_.HalfExtent(box);
        // Compares the upright rectangle around the projected box with the area. It may let
        // through a box whose moves are all outside, but does not drop one that reaches in.
        if (middle.x + half.x < area_[0] || middle.x - half.x > area_[2] ||
            middle.y + half.y < area_[1] || middle.y - half.y > area_[3]) {
            return;
        }
        // Under half a pixel each way from the middle, the whole subtree fits in one pixel, so one
        // call stands for all its moves and the descent ends.
        if (mergeTiny_ && half.x < 0.5 && half.y < 0.5) {
            tiny(box, middle);
            return;
        }
        if (level == 0) {
            // Trimmed to the range, whose first move is at least 1, so the leaf callbacks can read
            // vertex from - 1.
            const int from = static_cast<int>(std::max<long long>(first, range_.first));
            const int to = static_cast<int>(std::min<long long>(first + span - 1, range_.last));
            leaf(from, to);
            return;
        }
        const std::size_t children = layer_.Levels()[level - 1].size();
        const std::size_t firstChild = index * PathLayer::kFanOut;
        // The last box of a level may have fewer children than kFanOut.
        const std::size_t endChild = std::min(firstChild + PathLayer::kFanOut, children);
        // Ascending order hands out the moves as the program runs them: later ones are drawn on
        // top, and the tie rule in MoveMeasure relies on it.
        for (std::size_t child = firstChild; child < endChild; ++child) {
            Visit(level - 1, child, span / PathLayer::kFanOut, leaf, tiny);
        }
    }

    const PathLayer& layer_;
    const PathView& view_;
    double area_[4];
    MoveRange range_;
    const bool mergeTiny_;
};

// Sends the moves of a leaf to the canvas, merging runs of one style that stay within a
// pixel into one line.
class MoveDrawer {
  public:
    MoveDrawer(const PathLayer& layer, const PathView& view, const double (&area)[4],
               bool highlight, PathCanvas& canvas)
        : layer_(layer), view_(view), highlight_(highlight), canvas_(canvas) {
        std::copy(area, area + 4, area_);
    }

    void Draw(int from, int to) {
        // Each leaf starts afresh from its own first vertex, because the leaf before it may have
        // been out of sight and skipped.
        at_ = anchor_ = view_.Project(layer_.Vertex(from - 1).data());
        pending_ = false;
        std::size_t arc = layer_.ArcIndexFrom(from);
        for (int k = from; k <= to; ++k) {
            const MoveStyle style = layer_.Style(k);
            // Nothing is drawn for this step, but the position still moves on, so the next move
            // starts at the right vertex.
            if (style == kNoMove) {
                Flush();
                at_ = anchor_ = view_.Project(layer_.Vertex(k).data());
                continue;
            }
            const MoveStyle drawn = highlight_ ? kHighlight : style;
            // The old run is flushed in its own style before the new one takes over; otherwise its
            // last part of a pixel would appear in the wrong style.
            if (drawn != runStyle_) {
                Flush();
                runStyle_ = drawn;
            }
            // Arcs are stored by rising move number, so one index moving forward finds them
            // without a search for each move.
            while (arc < layer_.Arcs().size() && layer_.ArcMove(arc) < k) {
                ++arc;
            }
            if (arc < layer_.Arcs().size() && layer_.ArcMove(arc) == k) {
                DrawArc(layer_.Arcs()[arc], layer_.Vertex(k).data());
                continue;
            }
            StepTo(view_.Project(layer_.Vertex(k).data()));
        }
        Flush();
    }

  private:
    void StepTo(ScreenPoint point) {
        at_ = point;
        // Measured from the anchor, not from the point before, so that many tiny steps add up:
        // with x at 0, 0.4, 0.9 and 1.3 nothing is drawn until 1.3, then one line from 0.
        if (Near(anchor_, point)) {
            pending_ = true;
            return;
        }
        canvas_.Line(runStyle_, anchor_, point);
        anchor_ = point;
        pending_ = false;
    }

    void DrawArc(const ArcShape& arc, const float* end) {
        // An arc whose circle is out of sight is drawn as its chord: nobody sees the difference.
        // Every point of the arc lies within its radius and half its rise of this middle.
        double middle[3] = {arc.centre[0], arc.centre[1], arc.centre[2]};
        // Halfway along the rise on the normal axis, which makes the reach below the same towards
        // both ends of a helix.
        middle[arc.normal] = arc.normalStart + arc.normalRise / 2;
        const ScreenPoint centre = view_.Project(middle[0], middle[1], middle[2]);
        const double reach = (arc.radius + std::fabs(arc.normalRise) / 2) * view_.Scale() + 1;
        const bool away = centre.x + reach < area_[0] || centre.x - reach > area_[2] ||
                          centre.y + reach < area_[1] || centre.y - reach > area_[3];
        // One piece skips the loop below and leaves only the step to the end vertex.
        const int pieces = away ? 1 : ArcSegments(arc, view_.Scale());
        double point[3];
        for (int i = 1; i < pieces; ++i) {
            arc.PointAt(static_cast<double>(i) / pieces, point);
            StepTo(view_.Project(point[0], point[1], point[2]));
        }
        // The last piece goes to the stored vertex instead of a computed point, so the next move
        // joins on without a gap.
        StepTo(view_.Project(end));
    }

    void Flush() {
        // Steps that never got a pixel away from the anchor drew no line; the dot keeps a short
        // move or the tail of a run visible.
        if (pending_) {
            canvas_.Dot(runStyle_, at_);
        }
        anchor_ = at_;
        pending_ = false;
    }

    const PathLayer& layer_;
    const PathView& view_;
    const bool highlight_;
    PathCanvas& canvas_;
    double area_[4];
    ScreenPoint anchor_, at_;
    MoveStyle runStyle_ = kNoMove;
    bool pending_ = false;
};

// The distance from a screen point to the picture of each move of a leaf.
class MoveMeasure {
  public:
    MoveMeasure(const PathLayer& layer, const PathView& view, ScreenPoint target)
        : layer_(layer), view_(view), target_(target) {}

    void Measure(int from, int to) {
        ScreenPoint at = view_.Project(layer_.Vertex(from - 1).data());
        for (int k = from; k <= to; ++k) {
            const ScreenPoint end = view_.Project(layer_.Vertex(k).data());
            if (layer_.Style(k) != kNoMove) {
                const ArcShape* arc = layer_.ArcOf(k);
                Consider(k, arc != nullptr ? DistanceToArc(*arc, at)
                                           : DistanceToSegment(target_, at, end));
            }
            // Also done after a step without a move, so that the next one is measured from its
            // true start.
            at = end;
        }
    }

    // Stays -1 until a move is measured; bestDistance means nothing before that.
    int best = -1;
    double bestDistance = 0;

  private:
    double DistanceToArc(const ArcShape& arc, ScreenPoint start) const {
        // Uses the same pieces as an arc drawn in sight at this scale, so the distance is to the
        // picture and not to the ideal curve.
        const int pieces = ArcSegments(arc, view_.Scale());
        double nearest = std::numeric_limits<double>::infinity();
        double point[3];
        ScreenPoint from = start;
        for (int i = 1; i <= pieces; ++i) {
            arc.PointAt(static_cast<double>(i) / pieces, point);
            const ScreenPoint to = view_.Project(point[0], point[1], point[2]);
            nearest = std::min(nearest, DistanceToSegment(target_, from, to));
            from = to;
        }
        return nearest;
    }

    void Consider(int k, double distance) {
        // The later move wins a tie: it is drawn on top.
        if (best < 0 || distance <= bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }

    const PathLayer& layer_;
    const PathView& view_;
    const ScreenPoint target_;
};

}  // namespace

// Matches the lower-case names exactly; for other text kind is left as it was.
bool ParseViewKind(std::string_view text, ViewKind& kind) {
    static constexpr std::pair<std::string_view, ViewKind> kNames[] = {
        {"xy", ViewKind::XY}, {"xz", ViewKind::XZ}, {"yz", ViewKind::YZ}, {"iso", ViewKind::Iso}};
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            kind = value;
            return true;
        }
    }
    return false;
}

// The flat views replace only the two direction vectors. around_ and up_ survive, so going back to
// Iso restores the angles last turned to.
void PathView::SetKind(ViewKind kind) {
    kind_ = kind;
    const auto set = [this](std::initializer_list<double> right, std::initializer_list<double> up) {
        std::copy(right.begin(), right.end(), right_);
        std::copy(up.begin(), up.end(), upward_);
    };
    switch (kind) {
        case ViewKind::XY:
            set({1, 0, 0}, {0, 1, 0});
            break;
        case ViewKind::XZ:
            set({1, 0, 0}, {0, 0, 1});
            break;
        case ViewKind::YZ:
            set({0, 1, 0}, {0, 0, 1});
            break;
        case ViewKind::Iso:
            SetAngles(around_, up_);
            break;
    }
}

// Has no effect in the flat views. The tilt stops at straight up or down, so the picture cannot
// turn over.
void PathView::Turn(double aroundDegrees, double upDegrees) {
    if (kind_ == ViewKind::Iso) {
        SetAngles(around_ + aroundDegrees, std::clamp(up_ + upDegrees, -90.0, 90.0));
    }
}

void PathView::SetAngles(double aroundDegrees, double upDegrees) {
    // Whole turns are taken off, which keeps the angle small however long the user goes on
    // turning.
    around_ = std::fmod(aroundDegrees, 360.0);
    up_ = upDegrees;
    // Right is the turned X axis; up leans from Z towards the direction we look in.
    const double a = Radians(around_);
    const double e = Radians(up_);
    const double ahead[3] = {-std::sin(a), std::cos(a), 0};
    right_[0] = std::cos(a);
    right_[1] = std::sin(a);
    right_[2] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // With both angles 0, up is Z, as in the XZ view; with a tilt of 90 degrees it is Y, as in
        // the XY view, apart from rounding.
        upward_[axis] = std::sin(e) * ahead[axis] + (axis == 2 ? std::cos(e) : 0);
    }
}

// Project without scale and origin, for measuring before a fit. The second coordinate is negated
// because screen y grows downwards, so low and high given to Fit must come from here.
ScreenPoint PathView::Unscaled(double x, double y, double z) const {
    const double point[3] = {x, y, z};
    return {Dot3(right_, point), -Dot3(upward_, point)};
}

// The tighter direction sets the scale: spans of 200 by 100 in a window of 800 by 600 with margin
// 20 allow 3.8 and 5.6, so 3.8 is used. A margin too large for the window still leaves one pixel
// of room.
void PathView::Fit(ScreenPoint low, ScreenPoint high, double width, double height, double margin) {
    const double spanX = high.x - low.x;
    const double spanY = high.y - low.y;
    double scale = kLargestScale;
    if (spanX > 0) {
        scale = std::min(scale, std::max(width - 2 * margin, 1.0) / spanX);
    }
    if (spanY > 0) {
        scale = std::min(scale, std::max(height - 2 * margin, 1.0) / spanY);
    }
    // A single point or an empty path has no span to fit, and gets scale 1.
    scale_ = scale == kLargestScale ? 1 : scale;
    // Puts the middle of low and high in the middle of the window.
    originX_ = width / 2 - scale_ * (low.x + high.x) / 2;
    originY_ = height / 2 - scale_ * (low.y + high.y) / 2;
}

void PathView::ZoomAbout(double x, double y, double factor) {
    const double scale = std::clamp(scale_ * factor, kSmallestScale, kLargestScale);
    // The factor left after clamping, not the one asked for; with the latter, the picture would
    // slide at the zoom limits.
    const double applied = scale / scale_;
    // Keeps the path point under (x, y) in place: with x = 300, an origin of 100 and a doubled
    // scale, the origin moves to -100.
    originX_ = x + (originX_ - x) * applied;
    originY_ = y + (originY_ - y) * applied;
    scale_ = scale;
}

// Scale and origin grow together, so each projected point lands at factor times its old
// coordinates. The scale limits are not applied here.
PathView PathView::Magnified(double factor) const {
    PathView view = *this;
    view.scale_ *= factor;
    view.originX_ *= factor;
    view.originY_ *= factor;
    return view;
}

// The origin is left out: two views that pass differ at most by a shift of the picture. The
// comparison is exact, without a tolerance.
bool PathView::SameProjection(const PathView& other) const {
    return SameDirection(other) && scale_ == other.scale_;
}

bool PathView::SameDirection(const PathView& other) const {
    return kind_ == other.kind_ && std::equal(right_, right_ + 3, other.right_) &&
           std::equal(upward_, upward_ + 3, other.upward_);
}

void PathView::Pan(double dx, double dy) {
    originX_ += dx;
    originY_ += dy;
}

ScreenPoint PathView::Project(double x, double y, double z) const {
    const double point[3] = {x, y, z};
    return {originX_ + scale_ * Dot3(right_, point), originY_ - scale_ * Dot3(upward_, point)};
}

// Adds up what each axis contributes, signs dropped, which gives half the upright rectangle around
// the projected box. In the XY view at scale 3, a box of 10 by 4 by 2 gives 15 and 6.
ScreenPoint PathView::HalfExtent(const PathBox& box) const {
    const double half[3] = {(box.high[0] - box.low[0]) / 2.0, (box.high[1] - box.low[1]) / 2.0,
                            (box.high[2] - box.low[2]) / 2.0};
    double x = 0;
    double y = 0;
    for (int axis = 0; axis < 3; ++axis) {
        x += std::fabs(right_[axis]) * half[axis];
        y += std::fabs(upward_[axis]) * half[axis];
    }
    return {scale_ * x, scale_ * y};
}

namespace {

// Rough pictures let merged moves stray by this many pixels, or more while a copy would still
// put more than kRoughMoves moves in sight.
constexpr double kRoughPixels = 4;
constexpr long long kRoughMoves = 150000;
constexpr std::size_t kCountingLevel = 2;  // boxes of 64 * 16 * 16 moves

// The coarsest copy of the layer that still draws every move within pixels.
const PathLayer& LayerForScale(const PathLayer& layer, double scale, double pixels) {
    const PathLayer* chosen = &layer;
    for (const PathLayer& coarser : layer.Coarser()) {
        // Spacing times scale is the stray in pixels: a copy with spacing 0.01 at scale 50 strays
        // by 0.5. The last copy that passes wins, so Coarser must run from fine to coarse.
        if (coarser.Spacing() * scale <= pixels) {
            chosen = &coarser;
        }
    }
    return *chosen;
}

// About how many moves of the layer lie in sight: all those of its large boxes that do.
long long MovesInSight(const PathLayer& layer, const PathView& view, ScreenArea area) {
    const auto& levels = layer.Levels();
    if (levels.empty()) {
        return 0;
    }
    // A small layer may have fewer levels; its top one is counted then.
    const std::size_t level = std::min(kCountingLevel, levels.size() - 1);
    long long span = PathLayer::kLeafMoves;
    for (std::size_t i = 0; i < level; ++i) {
        span *= PathLayer::kFanOut;
    }
    long long moves = 0;
    for (const PathBox& box : levels[level]) {
        if (box.Empty()) {
            continue;
        }
        const ScreenPoint middle =
            view.Project((box.low[0] + box.high[0]) / 2.0, (box.low[1] + box.high[1]) / 2.0,
                         (box.low[2] + box.high[2]) / 2.0);
        const ScreenPoint half = view.HalfExtent(box);
        if (middle.x + half.x >= area.left && middle.x - half.x <= area.right &&
            middle.y + half.y >= area.top && middle.y - half.y <= area.bottom) {
            // The whole span counts even when only a corner is in sight or the box is not full, so
            // the result tends to be too high.
            moves += span;
        }
    }
    return moves;
}

const PathLayer& LayerToDraw(const PathLayer& layer, const PathView& view, ScreenArea area,
                             Detail detail) {
    if (detail == Detail::Exact) {
        // Merged moves may stray by one pixel at most, however many moves that leaves to draw.
        return LayerForScale(layer, view.Scale(), 1);
    }
    const PathLayer* chosen = &LayerForScale(layer, view.Scale(), kRoughPixels);
    for (const PathLayer& coarser : layer.Coarser()) {
        // Counted again after each change of copy, so the choice goes no coarser than needed to
        // get down to kRoughMoves, or ends at the last copy.
        if (coarser.Spacing() > chosen->Spacing() &&
            MovesInSight(*chosen, view, area) > kRoughMoves) {
            chosen = &coarser;
        }
    }
    return *chosen;
}

}  // namespace

void DrawMoves(const PathLayer& layer, const PathView& view, ScreenArea area, MoveRange range,
               bool highlight, PathCanvas& canvas) {
    // A pixel of room: lines from just outside still show their ends.
    const double room[4] = {area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
    LayerWalker walker(layer, view, room, range, true);
    MoveDrawer drawer(layer, view, room, highlight, canvas);
    walker.Walk([&](int from, int to) { drawer.Draw(from, to); },
                [&](const PathBox& box, ScreenPoint at) {
                    // A merged box has no single move to take a style from, so the one stored with
                    // the box is used.
                    canvas.Dot(highlight ? kHighlight : box.style, at);
                });
}

void FitToolPath(const ToolPath& path, PathView& view, double width, double height, double margin) {
    constexpr double kFar = std::numeric_limits<double>::max();
    // Reversed limits: the first point added replaces both, and if none is added low stays above
    // high, which is tested at the end.
    ScreenPoint low{kFar, kFar};
    ScreenPoint high{-kFar, -kFar};
    const auto add = [&](double x, double y, double z) {
        const ScreenPoint at = view.Unscaled(x, y, z);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    };
    // Arcs can bulge past their end points, so 15 points between the ends are added; the ends
    // themselves come from the vertices.
    constexpr int kArcSamples = 16;
    const PathBox box = path.Bounds();
    const double extent =
        std::max({box.high[0] - box.low[0], box.high[1] - box.low[1], box.high[2] - box.low[2]});
    for (const PathLayer* full : {&path.original, &path.converted}) {
        // A coarser copy within a two-thousandth of the path's size fits as well, and sooner.
        const PathLayer* layer = full;
        for (const PathLayer& coarser : full->Coarser()) {
            // For a path 200 long, copies with a spacing up to 0.1 qualify.
            if (coarser.Spacing() <= extent / 2000) {
                layer = &coarser;
            }
        }
        for (int k = 1; k < layer->VertexCount(); ++k) {
            // Vertices that no drawn move touches are left out, or they would shrink the picture
            // for nothing.
            if (layer->Style(k) != kNoMove) {
                const PathPoint from = layer->Vertex(k - 1);
                const PathPoint to = layer->Vertex(k);
                add(from[0], from[1], from[2]);
                add(to[0], to[1], to[2]);
            }
        }
        for (const ArcShape& arc : layer->Arcs()) {
            double point[3];
            for (int i = 1; i < kArcSamples; ++i) {
                arc.PointAt(static_cast<double>(i) / kArcSamples, point);
                add(point[0], point[1], point[2]);
            }
        }
    }
    if (low.x > high.x) {
        view.Fit({0, 0}, {0, 0}, width, height, margin);
        return;
    }
    view.Fit(low, high, width, height, margin);
}

void DrawToolPath(const ToolPath& path, const PathView& view, ScreenArea area, PathCanvas& canvas,
                  Detail detail) {
    // The converted layer comes second and so lies on top of the original.
    for (const PathLayer* layer : {&path.original, &path.converted}) {
        const PathLayer& drawn = LayerToDraw(*layer, view, area, detail);
        DrawMoves(drawn, view, area, {1, drawn.VertexCount() - 1}, false, canvas);
    }
}

int PickMove(const PathLayer& layer, const PathView& view, double x, double y, double reach) {
    const double area[4] = {x - reach, y - reach, x + reach, y + reach};
    // Tiny boxes are not merged here: a dot could not tell which of its moves was meant.
    LayerWalker walker(layer, view, area, {1, layer.VertexCount() - 1}, false);
    MoveMeasure measure(layer, view, {x, y});
    walker.Walk([&](int from, int to) { measure.Measure(from, to); },
                [](const PathBox&, ScreenPoint) {});
    // The walk selects by rectangles and whole leaves, so the nearest move measured may still lie
    // beyond reach; then the answer is -1, as when nothing was measured.
    return measure.best >= 0 && measure.bestDistance <= reach ? measure.best : -1;
}

// The longest of 1, 2 or 5 times a power of ten that fits in pixels. At 3 pixels per unit, 100
// pixels hold 33.3 units, so the answer is 20. Both arguments must be above 0 for the logarithm.
double RoundScaleLength(double pixels, double pixelsPerUnit) {
    const double target = pixels / pixelsPerUnit;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= target) {
            return step * power;
        }
    }
    // Reached when rounding in log10 or pow leaves the power a hair above the target.
    return power;
}

}  // namespace chordmill
