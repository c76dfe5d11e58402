#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <array>
#include <cstdint>
#include <vector>

#include "convert/PathDrawing.h"

namespace chordmill {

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
                   QRect area, PainterCanvas& canvas, Detail detail = Detail::Exact);

// Whether the path has so many moves that a zoom or turn should show rough frames until it
// rests.
bool WorthRoughFrames(const ToolPath& path);

// A picture of the path that follows the view. Render paints it exactly: a shift by whole
// pixels moves the last picture and paints only the strips it uncovers; anything else paints it
// anew. RenderRough answers quickly in the middle of a zoom or turn and must be followed by
// Render when the gesture rests.
class PathFrame {
  public:
    const QImage& Render(const ToolPath& path, const PathView& view, QSize size);
    // The last picture stretched to the new scale while it stays sharp enough, its uncovered
    // edges and any other view painted coarse.
    const QImage& RenderRough(const ToolPath& path, const PathView& view, QSize size);
    void Invalidate() {
        exact_.drawn = false;
        rough_.drawn = false;
    }

  private:
    struct Picture {
        QImage image;
        PathView view;
        const ToolPath* path = nullptr;
        bool drawn = false;

        bool Fits(const ToolPath& path, QSize size) const;
    };

    // The picture to stretch to view, or nullptr when none is near enough its scale.
    const Picture* StretchBase(const ToolPath& path, const PathView& view, QSize size) const;
    void PaintCoarse(const ToolPath& path, const PathView& view, const std::vector<QRect>& areas,
                     QImage& image);

    Picture exact_;
    Picture rough_;  // the last coarse picture
    QImage stretched_;
    PainterCanvas canvas_;
};

// The colour scale of the chords, the marks of rapids and red blocks, and the scale bar, in
// the strip at the bottom of area.
void PaintLegend(QPainter& painter, const ToolPath& path, const PathView& view, QRectF area);

QColor ColourOf(MoveStyle style);

}  // namespace chordmill
