#pragma once

#include <QPainter>
#include <QRectF>
#include <array>
#include <vector>

#include "convert/PathDrawing.h"

// Collects what a PathCanvas receives by style and paints it in one go, style by style:
// rapids under feeds and arcs, chords over them, red blocks and the selection on top.
class PainterCanvas : public PathCanvas {
  public:
    void Line(MoveStyle style, ScreenPoint from, ScreenPoint to) override;
    void Dot(MoveStyle style, ScreenPoint at) override;

    void Paint(QPainter& painter);  // and forgets what it painted, keeping the room

  private:
    std::array<std::vector<QLineF>, kStyleCount> lines_;
    std::array<std::vector<QPointF>, kStyleCount> dots_;
};

// What is picked in each program, drawn over the path.
struct PathSelection {
    MoveRange original;
    MoveRange converted;
};

// Paints both programs on a white area of the given size, with the selection on top.
void PaintToolPath(QPainter& painter, const ToolPath& path, const PathView& view, QSizeF size,
                   const PathSelection& selection, PainterCanvas& canvas);

// The colour scale of the chords, the marks of rapids and red blocks, and the scale bar, in
// the strip at the bottom of area.
void PaintLegend(QPainter& painter, const ToolPath& path, const PathView& view, QRectF area);

QColor ColourOf(MoveStyle style);
