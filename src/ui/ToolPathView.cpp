/*
 * Turns mouse, wheel and key input into changes of view_ and paints the result. Each change asks
 * for a repaint; paintEvent then draws the path frame, the picked moves over it and the legend
 * last. fitted_ makes a resize fit the path again until the user zooms, pans or turns. gesturing_
 * selects rough frames for big paths, until the rest_ timer or a mouse release brings back the
 * exact one.
 */
#include "ui/ToolPathView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "convert/SvgPicture.h"

namespace chordmill {

namespace {

constexpr double kPickReach = 5;         // pixels from a move that still pick it
constexpr double kDragThreshold = 4;     // pixels a press may move and still be a click
constexpr double kZoomPerDegree = 1.01;  // the wheel turns in steps of 15 degrees
constexpr double kTurnPerPixel = 0.5;    // degrees
constexpr int kRestMs = 150;             // a gesture that pauses this long has ended

}  // namespace

TToolPathView::TToolPathView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    connect(&rest_, &QTimer::timeout, this, &TToolPathView::ShowExactFrame);
}

void TToolPathView::SetPath(std::shared_ptr<const ToolPath> path, const QString& text) {
    path_ = std::move(path);
    text_ = text;
    // The picks number moves of the old path and would mark unrelated moves in the new one.
    pickedRows_ = {};
    pickedMoves_ = {};
    frame_.Invalidate();
    FitPath();
}

void TToolPathView::SetViewKind(ViewKind kind) {
    view_.SetKind(kind);
    FitPath();
}

void TToolPathView::FitPath() {
    if (path_ != nullptr) {
        FitToolPath(*path_, view_, PathArea().width(), PathArea().height(), kPictureMargin);
    }
    // Set even without a path, so that later resizes keep fitting.
    fitted_ = true;
    update();
}

void TToolPathView::HighlightOriginalRows(int first, int last) {
    // A row serves as the move number unchanged, unlike the converted lines below.
    pickedRows_ = {first, last};
    update();
}

void TToolPathView::HighlightConvertedLines(int first, int last) {
    // Move k of the converted layer is its line k - 1.
    pickedMoves_ = {first + 1, last + 1};
    update();
}

QSizeF TToolPathView::PathArea() const {
    // At least 1 high, so a widget lower than the legend still gives the fit a positive height.
    return {static_cast<double>(width()), std::max(height() - kLegendHeight, 1.0)};
}

void TToolPathView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (path_ == nullptr || path_->Empty()) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
        return;
    }
    // The frame has the screen's own pixels, so the path is as sharp as the screen allows.
    painter.drawImage(QRectF(0, 0, width(), height()), PathFrameImage());
    // Picks are drawn at each paint and are not part of the frame, so a new pick needs no new
    // frame. They use view_ in widget units, while the frame uses a magnified copy.
    const ScreenArea area{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    DrawMoves(path_->original, view_, area, pickedRows_, true, highlight_);
    DrawMoves(path_->converted, view_, area, pickedMoves_, true, highlight_);
    highlight_.Paint(painter);
    painter.fillRect(QRectF(0, height() - kLegendHeight, width(), kLegendHeight),
                     QColor(255, 255, 255, 220));
    PaintLegend(painter, *path_, view_, rect());
}

const QImage& TToolPathView::PathFrameImage() {
    const double ratio = devicePixelRatioF();
    // The view grows by the same ratio as the image. A width of 301 at ratio 1.5 gives 451.5,
    // rounded up to 452 so that the last part of a pixel is covered.
    const PathView view = view_.Magnified(ratio);
    const QSize size(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
    return gesturing_ ? frame_.RenderRough(*path_, view, size) : frame_.Render(*path_, view, size);
}

void TToolPathView::KeepGesturing() {
    // Other paths are drawn exactly even during a gesture.
    if (path_ != nullptr && WorthRoughFrames(*path_)) {
        gesturing_ = true;
        // Starting a running timer begins its interval again, so the exact frame waits for 150 ms
        // without a further step.
        rest_.start();
    }
}

void TToolPathView::ShowExactFrame() {
    // A mouse release also comes here, so a timer still running must not fire afterwards.
    rest_.stop();
    if (gesturing_) {
        gesturing_ = false;
        update();
    }
}

void TToolPathView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fitted_) {
        FitPath();
    }
}

void TToolPathView::wheelEvent(QWheelEvent* event) {
    // Qt reports eighths of a degree: a usual notch of 120 is 15 degrees and zooms by 1.01 to the
    // power 15, about 1.16. Turning back gives the inverse, about 0.86.
    const double degrees = event->angleDelta().y() / 8.0;
    if (degrees == 0) {
        return;
    }
    const QPointF at = event->position();
    view_.ZoomAbout(at.x(), at.y(), std::pow(kZoomPerDegree, degrees));
    fitted_ = false;
    KeepGesturing();
    update();
    event->accept();
}

void TToolPathView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = lastAt_ = event->position();
    dragging_ = false;
}

void TToolPathView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // From a press at (10, 10), a move to (12, 12) is 2.8 pixels and still a click; (13, 13) is
    // 4.2 and starts a drag. lastAt_ has not moved until then, so the first step is the full (3,
    // 3). Once dragging, small steps count too.
    if (!dragging_ && QLineF(pressedAt_, at).length() < kDragThreshold) {
        return;
    }
    dragging_ = true;
    const QPointF step = at - lastAt_;
    lastAt_ = at;
    if (event->buttons().testFlag(Qt::RightButton)) {
        // 90 pixels sideways turn the view by 45 degrees.
        view_.Turn(-step.x() * kTurnPerPixel, step.y() * kTurnPerPixel);
        KeepGesturing();
    } else if (event->buttons().testFlag(Qt::LeftButton)) {
        // A pan does not start a gesture, so its frames stay exact.
        view_.Pan(step.x(), step.y());
    }
    fitted_ = false;
    update();
}

void TToolPathView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ && event->button() == Qt::LeftButton) {
        PickAt(event->position());
    }
    dragging_ = false;
    // The exact frame comes at once, without waiting for the timer.
    ShowExactFrame();
}

void TToolPathView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F || event->key() == Qt::Key_Home) {
        FitPath();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TToolPathView::PickAt(QPointF point) {
    if (path_ == nullptr) {
        return;
    }
    // The chords lie on top, so they are tried first.
    const int line = PickMove(path_->converted, view_, point.x(), point.y(), kPickReach);
    if (line > 0) {
        emit convertedLineClicked(line - 1);
        return;
    }
    const int row = PickMove(path_->original, view_, point.x(), point.y(), kPickReach);
    if (row > 0) {
        emit originalRowClicked(row);
    }
}

}  // namespace chordmill
