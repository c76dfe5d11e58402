/*
 * Paints a tool path into images and keeps those images between frames, so that little has to be
 * painted anew. PaintToolPath clears an area, and DrawToolPath draws into a PainterCanvas, which
 * marks thin styles in one byte per pixel and queues the rest until Paint puts both into the
 * image. PathFrame holds an exact and a rough picture: Render moves the exact one by whole pixels
 * and paints the uncovered strips, while RenderRough stretches whichever is near enough in scale.
 * Begin must come before the lines and dots of an area, and Paint after them.
 */
#include "picture/PathPainter.h"

#include <cmath>

#include "convert/SvgPicture.h"

namespace chordmill {

namespace {

constexpr int kBinWidth = 14;
// Paths of more moves than this zoom and turn with rough frames.
constexpr int kRoughFramesFrom = 200000;
// How far a rough frame may stretch a picture before painting anew.
constexpr double kMostStretch = 2;
constexpr double kShiftSlack = 1e-6;  // pixels
constexpr double kScaleBarPixels = 120;

QPen PenOf(MoveStyle style) {
    QPen pen(ColourOf(style), 0);  // one pixel wide at any scale
    if (style == kRapid) {
        pen.setStyle(Qt::DashLine);
    } else if (style == kUnconverted || style == kHighlight) {
        pen.setWidth(3);
        pen.setCapStyle(Qt::RoundCap);
    }
    return pen;
}

QPointF ToPoint(ScreenPoint point) {
    return {point.x, point.y};
}

bool PaintedByPixels(int style) {
    return style == kRapid || style == kFeed || style == kArc ||
           IsChord(static_cast<MoveStyle>(style));
}

// Rapids are dashed: five pixels set, three left, along each line.
constexpr int kDashPeriod = 8;
constexpr int kDashOn = 5;
// Added before a coordinate is cut to a whole pixel: 6.9999999, meant as 7 but off by rounding,
// would otherwise land in pixel 6.
constexpr double kPixelBias = 1e-6;

// The part of the line from (x0, y0) to (x0 + dx, y0 + dy) within the rectangle, as the
// stretch [enter, leave] of the line's parameter (Liang and Barsky); false when none is.
bool ClipLine(const QRect& clip, double x0, double y0, double dx, double dy, double& enter,
              double& leave) {
    enter = 0;
    leave = 1;
    // For the left, right, top and bottom edge in turn, the point at parameter t is within the
    // edge while p * t <= q. With a clip of 0 to 99 and a level line from x -50 to 50, the left
    // edge gives t >= -50 / -100, so the stretch is [0.5, 1].
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x0 - clip.left(), clip.right() + 0.999 - x0, y0 - clip.top(),
                        clip.bottom() + 0.999 - y0};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to this edge never crosses it: it lies wholly outside, or the edge sets
        // no limit.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    return enter <= leave;
}

bool Inside(const QRect& clip, double x, double y) {
    // right() and bottom() name the last pixel inside, which itself reaches one further.
    return x >= clip.left() && y >= clip.top() && x < clip.right() + 1 && y < clip.bottom() + 1;
}

}  // namespace

QColor ColourOf(MoveStyle style) {
    const Rgb colour = StyleColour(style);
    return {colour.red, colour.green, colour.blue};
}

// An image of another format leaves image_ null, and then Line and Dot queue every style for the
// QPainter instead of writing 32-bit pixels.
void PainterCanvas::Begin(QImage& image, QRect clip) {
    const bool rgb = image.format() == QImage::Format_RGB32 ||
                     image.format() == QImage::Format_ARGB32_Premultiplied;
    image_ = rgb ? &image : nullptr;
    clip_ = clip & image.rect();
    // A mark of 0 means untouched; style n is stored as n + 1, so that style 0 can be told from
    // it.
    styles_.assign(static_cast<std::size_t>(clip_.width()) * clip_.height(), 0);
    for (int style = 0; style < kStyleCount; ++style) {
        colours_[style] = ColourOf(static_cast<MoveStyle>(style)).rgb();
    }
}

// Takes about one step per pixel along the longer axis and marks the pixel under each step. Where
// lines cross, the one drawn last keeps the pixel.
void PainterCanvas::Line(MoveStyle style, ScreenPoint from, ScreenPoint to) {
    if (image_ == nullptr || !PaintedByPixels(style)) {
        lines_[style].emplace_back(ToPoint(from), ToPoint(to));
        return;
    }
    // The steps come from the whole line, so that a line cut by the edge sets the same pixels
    // as when it lies in sight: a shifted frame matches a fresh one.
    const double x0 = from.x + kPixelBias - clip_.left();
    const double y0 = from.y + kPixelBias - clip_.top();
    const double lengthX = to.x - from.x;
    const double lengthY = to.y - from.y;
    const double steps = std::max(std::fabs(lengthX), std::fabs(lengthY));
    // An infinite length has no usable step, as dx or dy would be infinite too.
    if (!std::isfinite(steps)) {
        return;
    }
    int first = 0;
    // The cap keeps the count within an int. A line shorter than a pixel gets 0 steps and can mark
    // only the pixel of its start.
    int last = static_cast<int>(std::min(steps, 1e9));
    const double step = last > 0 ? 1.0 / last : 0;
    const bool inSight = Inside(clip_, from.x, from.y) && Inside(clip_, to.x, to.y);
    if (!inSight) {
        double enter = 0;
        double leave = 0;
        if (!ClipLine(clip_, from.x, from.y, lengthX, lengthY, enter, leave)) {
            return;
        }
        // Rounding inward keeps the steps within the visible stretch: of 1000 steps, a stretch of
        // [0.25, 0.5] leaves 250 to 500. Since i still counts from the true start of the line, the
        // dashes do not move when the edge cuts it.
        first = static_cast<int>(std::ceil(enter * last));
        last = static_cast<int>(std::floor(leave * last));
    }
    const auto mark = static_cast<std::uint8_t>(style + 1);
    const double dx = lengthX * step;
    const double dy = lengthY * step;
    const bool dashed = style == kRapid;
    const int width = clip_.width();
    const int height = clip_.height();
    for (int i = first; i <= last; ++i) {
        if (!dashed || i % kDashPeriod < kDashOn) {
            const int x = static_cast<int>(x0 + dx * i);
            const int y = static_cast<int>(y0 + dy * i);
            // The bias and rounding can carry a step just past the edge, so each pixel is checked
            // again before it is written.
            if (x >= 0 && x < width && y >= 0 && y < height) {
                styles_[static_cast<std::size_t>(y) * width + x] = mark;
            }
        }
    }
}

void PainterCanvas::Dot(MoveStyle style, ScreenPoint at) {
    if (image_ == nullptr || !PaintedByPixels(style)) {
        dots_[style].push_back(ToPoint(at));
        return;
    }
    if (Inside(clip_, at.x, at.y)) {
        // The bias could push a dot at 99.9999995 into column 100 of a clip that ends at 99; the
        // minimum holds it in the last column.
        const int x = std::min(static_cast<int>(at.x + kPixelBias), clip_.right()) - clip_.left();
        const int y = std::min(static_cast<int>(at.y + kPixelBias), clip_.bottom()) - clip_.top();
        styles_[static_cast<std::size_t>(y) * clip_.width() + x] =
            static_cast<std::uint8_t>(style + 1);
    }
}

// Copies the marks into the image first, so the queued lines and dots lie over them, higher styles
// on top. Unmarked pixels keep their background. The queues end up empty and image_ null, so the
// next area needs its own Begin.
void PainterCanvas::Paint(QPainter& painter) {
    if (image_ != nullptr && !styles_.empty()) {
        for (int y = 0; y < clip_.height(); ++y) {
            const std::uint8_t* marks = &styles_[static_cast<std::size_t>(y) * clip_.width()];
            auto* pixels =
                reinterpret_cast<QRgb*>(image_->scanLine(y + clip_.top())) + clip_.left();
            for (int x = 0; x < clip_.width(); ++x) {
                if (marks[x] != 0) {
                    pixels[x] = colours_[marks[x] - 1];
                }
            }
        }
    }
    image_ = nullptr;
    for (int style = 0; style < kStyleCount; ++style) {
        auto& lines = lines_[style];
        auto& dots = dots_[style];
        if (lines.empty() && dots.empty()) {
            continue;
        }
        painter.setPen(PenOf(static_cast<MoveStyle>(style)));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
        lines.clear();
        dots.clear();
    }
}

// The painter must be open on this same image, because the canvas writes to it both directly and
// through the painter. The clip keeps wide lines from spilling into parts that are not being
// repainted.
void PaintToolPath(QPainter& painter, QImage& image, const ToolPath& path, const PathView& view,
                   QRect area, PainterCanvas& canvas, Detail detail) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    canvas.Begin(image, area);
    DrawToolPath(path, view,
                 {static_cast<double>(area.left()), static_cast<double>(area.top()),
                  static_cast<double>(area.right() + 1), static_cast<double>(area.bottom() + 1)},
                 canvas, detail);
    canvas.Paint(painter);
    painter.restore();
}

bool WorthRoughFrames(const ToolPath& path) {
    return path.original.VertexCount() + path.converted.VertexCount() > kRoughFramesFrom;
}

// The path is compared by address, not by content.
bool PathFrame::Picture::Fits(const ToolPath& drawnPath, QSize size) const {
    return drawn && path == &drawnPath && image.size() == size;
}

const QImage& PathFrame::Render(const ToolPath& path, const PathView& view, QSize size) {
    const ScreenPoint shift{view.Offset().x - exact_.view.Offset().x,
                            view.Offset().y - exact_.view.Offset().y};
    const ScreenPoint whole{std::round(shift.x), std::round(shift.y)};
    // Offsets moved by whole pixels differ from them by rounding only.
    const bool shifted = exact_.Fits(path, size) && view.SameProjection(exact_.view) &&
                         std::fabs(shift.x - whole.x) < kShiftSlack &&
                         std::fabs(shift.y - whole.y) < kShiftSlack &&
                         std::fabs(whole.x) < size.width() && std::fabs(whole.y) < size.height();
    QImage& image = exact_.image;
    if (image.size() != size) {
        image = QImage(size, QImage::Format_RGB32);
    }
    std::vector<QRect> uncovered;
    if (shifted && whole.x == 0 && whole.y == 0) {
        return image;  // a new selection or legend: the path is as it was
    }
    if (shifted) {
        const int dx = static_cast<int>(whole.x);
        const int dy = static_cast<int>(whole.y);
        // A copy, since the picture is about to be drawn onto itself.
        const QImage last = image.copy();
        // Ends with this block, because an image takes only one active painter at a time.
        QPainter move(&image);
        move.drawImage(QPoint(dx, dy), last);
        const int w = size.width();
        const int h = size.height();
        if (dx != 0) {
            // At width 800, dx 30 uncovers columns 0 to 29 and dx -30 uncovers 770 to 799.
            uncovered.push_back(dx > 0 ? QRect(0, 0, dx, h) : QRect(w + dx, 0, -dx, h));
        }
        if (dy != 0) {
            uncovered.push_back(dy > 0 ? QRect(0, 0, w, dy) : QRect(0, h + dy, w, -dy));
        }
    } else {
        uncovered.push_back(image.rect());
    }
    QPainter painter(&image);
    for (const QRect& area : uncovered) {
        PaintToolPath(painter, image, path, view, area, canvas_);
    }
    exact_.view = view;
    exact_.path = &path;
    exact_.drawn = true;
    return image;
}

// Tries the exact picture before the rough one. A base at scale 10 serves views from scale 5 to
// 20; null means that the caller has to paint.
const PathFrame::Picture* PathFrame::StretchBase(const ToolPath& path, const PathView& view,
                                                 QSize size) const {
    for (const Picture* base : {&exact_, &rough_}) {
        if (!base->Fits(path, size) || !view.SameDirection(base->view)) {
            continue;
        }
        const double stretch = view.Scale() / base->view.Scale();
        if (stretch <= kMostStretch && stretch >= 1 / kMostStretch) {
            return base;
        }
    }
    return nullptr;
}

void PathFrame::PaintCoarse(const ToolPath& path, const PathView& view,
                            const std::vector<QRect>& areas, QImage& image) {
    QPainter painter(&image);
    for (const QRect& area : areas) {
        PaintToolPath(painter, image, path, view, area, canvas_, Detail::Rough);
    }
}

// The stretched picture never becomes a base itself, so blur does not build up over a run of zoom
// steps. The answer refers to a member that later calls paint over.
const QImage& PathFrame::RenderRough(const ToolPath& path, const PathView& view, QSize size) {
    const Picture* base = StretchBase(path, view, size);
    if (base == nullptr) {
        if (rough_.image.size() != size) {
            rough_.image = QImage(size, QImage::Format_RGB32);
        }
        PaintCoarse(path, view, {rough_.image.rect()}, rough_.image);
        rough_.view = view;
        rough_.path = &path;
        rough_.drawn = true;
        return rough_.image;
    }
    // A point of the base lands at offset + stretch * (point - base offset).
    const double stretch = view.Scale() / base->view.Scale();
    // With stretch 0.5, base offset 100 and new offset 120, the move is 120 - 50 = 70, and the
    // base's point 100 lands at 50 + 70 = 120.
    const QTransform move(stretch, 0, 0, stretch, view.Offset().x - stretch * base->view.Offset().x,
                          view.Offset().y - stretch * base->view.Offset().y);
    if (stretched_.size() != size) {
        stretched_ = QImage(size, QImage::Format_RGB32);
    }
    // The covered rectangle is rounded outward below, so border pixels that the base covers only
    // in part are not repainted and need this white ground.
    stretched_.fill(Qt::white);
    {
        QPainter painter(&stretched_);
        painter.setTransform(move);
        painter.drawImage(0, 0, base->image);
    }
    // What the shrunk picture leaves uncovered, painted coarse.
    const QRect covered =
        move.mapRect(QRectF(base->image.rect())).toAlignedRect() & stretched_.rect();
    const QRect all = stretched_.rect();
    // The strips above and below take the full width, those at the sides only the covered height,
    // so none overlap. A side without a gap gives an invalid rectangle. If the base lies wholly
    // out of sight, covered is empty with bottom -1, and the strip below becomes the whole
    // picture.
    std::vector<QRect> edges;
    for (const QRect& edge :
         {QRect(QPoint(all.left(), all.top()), QPoint(all.right(), covered.top() - 1)),
          QRect(QPoint(all.left(), covered.bottom() + 1), QPoint(all.right(), all.bottom())),
          QRect(QPoint(all.left(), covered.top()), QPoint(covered.left() - 1, covered.bottom())),
          QRect(QPoint(covered.right() + 1, covered.top()),
                QPoint(all.right(), covered.bottom()))}) {
        if (edge.isValid()) {
            edges.push_back(edge);
        }
    }
    PaintCoarse(path, view, edges, stretched_);
    return stretched_;
}

// Leaves its font and pen set in the painter.
void PaintLegend(QPainter& painter, const ToolPath& path, const PathView& view, QRectF area) {
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The colour scale above, the marks of rapids and red blocks below it, the scale bar right.
    const double top = area.bottom() - kLegendHeight + 4;
    const double below = top + 18;
    double x = area.left() + kPictureMargin;
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, top + 11), "0");
    x += 12;
    for (int bin = 0; bin < kDeviationBins; ++bin) {
        painter.fillRect(QRectF(x + bin * kBinWidth, top, kBinWidth, 14),
                         ColourOf(static_cast<MoveStyle>(kFirstChord + bin)));
    }
    x += kDeviationBins * kBinWidth + 4;
    // The 0 before the bins and the tolerance after them label the two ends of the colour scale.
    const QString unit = QString::fromStdString(UnitName(path));
    painter.drawText(QPointF(x, top + 11), QString::fromStdString(FormatLength(path.tolerance)) +
                                               ' ' + unit + " chord deviation");
    x = area.left() + kPictureMargin;
    for (const auto& [style, text] :
         {std::pair{kRapid, "rapid"}, {kUnconverted, "not converted"}}) {
        painter.setPen(PenOf(style));
        painter.drawLine(QPointF(x, below + 7), QPointF(x + 24, below + 7));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + 28, below + 11), text);
        // Moves past the sample line with its gap, the text as measured and a space of 16 pixels.
        x += 28 + metrics.horizontalAdvance(text) + 16;
    }

    const double length = RoundScaleLength(kScaleBarPixels, view.Scale());
    // Length times scale gives pixels: a length of 50 at scale 2.2 draws a bar of 110.
    const double bar = length * view.Scale();
    const double right = area.right() - kPictureMargin;
    const QPointF scale[] = {
        {right - bar, top + 4}, {right - bar, top + 10}, {right, top + 10}, {right, top + 4}};
    painter.drawPolyline(scale, 4);
    painter.drawText(QPointF(right - bar, below + 11),
                     QString::fromStdString(FormatLength(length)) + ' ' + unit);
}

}  // namespace chordmill
