#include "ui/ArcPicture.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace chordmill {

namespace {

constexpr double kStartDegrees = 200.0;
constexpr double kSweepDegrees = -220.0;  // clockwise, like a G02 move
constexpr int kChordCount = 6;

QPointF PointOnCircle(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // Screen y grows downwards; the picture shows the usual mathematical orientation.
    return {centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians)};
}

}  // namespace

QPixmap DrawArcIntoChords(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(250, 250, 244));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    const double side = std::min(size.width(), size.height());
    const double line = std::max(1.0, side / 128.0);
    const QPointF centre(size.width() / 2.0, size.height() * 0.58);
    const double radius = side * 0.4;
    const QRectF circleBox(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // The programmed arc, thin and dashed, as the cutter would ideally follow it.
    QPen arcPen(QColor(40, 90, 200), line);
    arcPen.setStyle(Qt::DashLine);
    painter.setPen(arcPen);
    painter.drawArc(circleBox, static_cast<int>(kStartDegrees * 16),
                    static_cast<int>(kSweepDegrees * 16));

    // The straight G01 moves that replace it.
    QPolygonF chords;
    for (int k = 0; k <= kChordCount; ++k) {
        chords << PointOnCircle(centre, radius, kStartDegrees + kSweepDegrees * k / kChordCount);
    }
    painter.setPen(QPen(QColor(210, 60, 30), 2 * line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(chords);
    painter.setBrush(QColor(210, 60, 30));
    for (const QPointF& point : chords) {
        painter.drawEllipse(point, 2 * line, 2 * line);
    }

    // The arc centre, as I and J give it.
    painter.setPen(QPen(QColor(90, 90, 90), line));
    const double mark = 3 * line;
    painter.drawLine(centre - QPointF(mark, 0), centre + QPointF(mark, 0));
    painter.drawLine(centre - QPointF(0, mark), centre + QPointF(0, mark));
    return picture;
}

}  // namespace chordmill
