#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "convert/PathDrawing.h"
#include "picture/PathPainter.h"

namespace chordmill {

// Draws both programs of a tool path and lets the user look around: the wheel zooms about the
// cursor, a drag pans, a right drag turns the isometric view, F or Home fits the whole path.
// A click on a move tells which line it came from. A big path zooms and turns with rough
// frames, and is drawn exactly once the wheel or the mouse rests.
class TToolPathView : public QWidget {
    Q_OBJECT

  public:
    explicit TToolPathView(QWidget* parent = nullptr);

    // Shows path (null for none) fitted in the current view; text stands in for a missing path.
    void SetPath(std::shared_ptr<const ToolPath> path, const QString& text = {});
    const ToolPath* Path() const { return path_.get(); }
    const PathView& View() const { return view_; }

    void SetViewKind(ViewKind kind);
    void FitPath();
    // Rows of the program and lines of the converted program (from 0) to draw as selected;
    // last < first selects nothing.
    void HighlightOriginalRows(int first, int last);
    void HighlightConvertedLines(int first, int last);

  signals:
    void originalRowClicked(int row);
    void convertedLineClicked(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private slots:
    void ShowExactFrame();

  private:
    QSizeF PathArea() const;  // the widget above the legend
    // A zoom or turn goes on: rough frames until it rests a moment.
    void KeepGesturing();
    const QImage& PathFrameImage();
    void PickAt(QPointF point);

    std::shared_ptr<const ToolPath> path_;
    QString text_;
    PathView view_;
    MoveRange pickedRows_;   // of the program
    MoveRange pickedMoves_;  // of the converted program
    PathFrame frame_;
    PainterCanvas highlight_;
    bool fitted_ = false;  // the view follows the size until the user moves it
    QPointF pressedAt_;
    QPointF lastAt_;
    bool dragging_ = false;
    bool gesturing_ = false;
    QTimer rest_;
};

}  // namespace chordmill
