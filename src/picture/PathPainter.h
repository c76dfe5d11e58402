#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <array>
#include <cstdint>
#include <vector>

#include "convert/PathDrawing.h"

// Paints what a PathCanvas receives: thin lines pixel by pixel as they come (a big program
// sends millions of them, a pixel or two long, where the painter's cost per line would
// dominate), into a byte per pixel that stays in the processor's cache, coloured into the
// image at the end; thick ones with the painter after that, the selection on top.
class PainterCanvas : public PathCanvas {
  public:
    // Thin lines go into image within clip from now on.
    void Begin(QImage& image, QRect clip);
    void Line(MoveStyle style, ScreenPoint from, ScreenPoint to) override;
    void Dot(MoveStyle style, ScreenPoint at) override;
    // Paints the thick lines with painter, which is active on the image, and forgets them.
    void Paint(QPainter& painter);

  private:
    QImage* image_ = nullptr;
    QRect clip_;
    std::vector<std::uint8_t> styles_;  // the style of each pixel of clip plus 1; 0 for none
    std::array<QRgb, kStyleCount> colours_{};
    std::array<std::vector<QLineF>, kStyleCount> lines_;
    std::array<std::vector<QPointF>, kStyleCount> dots_;
};

// Paints both programs on white within area of image; painter is active on image.
void PaintToolPath(QPainter& painter, QImage& image, const ToolPath& path, const PathView& view,
                   QRect area, PainterCanvas& canvas);

// A picture of the path that follows the view: a shift by whole pixels moves the last picture
// and paints only the strips it uncovers; anything else paints it anew.
class PathFrame {
  public:
    const QImage& Render(const ToolPath& path, const PathView& view, QSize size);
    void Invalidate() { drawn_ = false; }

  private:
    QImage image_;
    PathView drawnView_;
    const ToolPath* drawnPath_ = nullptr;
    bool drawn_ = false;
    PainterCanvas canvas_;
};

// The colour scale of the chords, the marks of rapids and red blocks, and the scale bar, in
// the strip at the bottom of area.
void PaintLegend(QPainter& painter, const ToolPath& path, const PathView& view, QRectF area);

QColor ColourOf(MoveStyle style);
