#include "picture/PathPainter.h"

#include "convert/SvgPicture.h"

namespace {

constexpr int kBinWidth = 14;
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

}  // namespace

QColor ColourOf(MoveStyle style) {
    const Rgb colour = StyleColour(style);
    return {colour.red, colour.green, colour.blue};
}

void PainterCanvas::Line(MoveStyle style, ScreenPoint from, ScreenPoint to) {
    lines_[style].emplace_back(ToPoint(from), ToPoint(to));
}

void PainterCanvas::Dot(MoveStyle style, ScreenPoint at) {
    dots_[style].push_back(ToPoint(at));
}

void PainterCanvas::Paint(QPainter& painter) {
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

void PaintToolPath(QPainter& painter, const ToolPath& path, const PathView& view, QSizeF size,
                   const PathSelection& selection, PainterCanvas& canvas) {
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    DrawToolPath(path, view, size.width(), size.height(), canvas);
    DrawMoves(path.original, view, size.width(), size.height(), selection.original, true, canvas);
    DrawMoves(path.converted, view, size.width(), size.height(), selection.converted, true, canvas);
    canvas.Paint(painter);
}

void PaintLegend(QPainter& painter, const ToolPath& path, const PathView& view, QRectF area) {
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const double top = area.bottom() - kLegendHeight + 10;
    double x = area.left() + kPictureMargin;
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, top + 11), "0");
    x += 12;
    for (int bin = 0; bin < kDeviationBins; ++bin) {
        painter.fillRect(QRectF(x + bin * kBinWidth, top, kBinWidth, 14),
                         ColourOf(static_cast<MoveStyle>(kFirstChord + bin)));
    }
    x += kDeviationBins * kBinWidth + 4;
    const QString unit = QString::fromStdString(UnitName(path));
    const QString deviation =
        QString::fromStdString(FormatLength(path.tolerance)) + ' ' + unit + " chord deviation";
    painter.drawText(QPointF(x, top + 11), deviation);
    x += painter.fontMetrics().horizontalAdvance(deviation) + 16;
    painter.setPen(PenOf(kRapid));
    painter.drawLine(QPointF(x, top + 7), QPointF(x + 24, top + 7));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 28, top + 11), "rapid");
    x += 28 + painter.fontMetrics().horizontalAdvance("rapid") + 16;
    painter.setPen(PenOf(kUnconverted));
    painter.drawLine(QPointF(x, top + 7), QPointF(x + 24, top + 7));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 28, top + 11), "not converted");

    const double length = RoundScaleLength(kScaleBarPixels, view.Scale());
    const double bar = length * view.Scale();
    const double right = area.right() - kPictureMargin;
    const QPointF scale[] = {
        {right - bar, top + 4}, {right - bar, top + 10}, {right, top + 10}, {right, top + 4}};
    painter.drawPolyline(scale, 4);
    painter.drawText(QPointF(right - bar, top + 24),
                     QString::fromStdString(FormatLength(length)) + ' ' + unit);
}
