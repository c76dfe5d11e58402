#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/LineSource.h"
#include "util/TextEncoding.h"

namespace chordmill {

// A read-only view of lines that paints only the lines in sight, so a converted program of
// tens of millions of lines shows at once and scrolls freely. The lines stay their owner's:
// the view reads them while painting, so the owner calls SetLines again after changing them,
// or Clear before they go away. Lines are numbered from 1 in a margin. A click picks a
// line, a shift-click, a drag or Shift with the arrow and page keys a range, Ctrl+A all;
// Ctrl+C copies the picked lines.
class TLineView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // Shown lines first to first + count - 1.
    struct LineRange {
        int first;
        int count;
    };

    explicit TLineView(QWidget* parent = nullptr);

    // Shows the lines of list from firstLine on (the lines before it stay hidden).
    void SetLines(const TStringList* list, int firstLine = 0);
    void SetLines(const LineSource* lines);
    void Clear();
    // How the bytes of the lines are shown (UTF-8 until set); the lines stay as they are.
    void SetEncoding(TextEncoding encoding);

    int LineCount() const;
    QString Line(int index) const;  // index counts the shown lines from 0
    int TopLine() const;            // the first line in sight
    void ScrollToLine(int index);   // brings the line to the top, as far as the list allows
    QString SelectedText() const;   // the picked lines, one per line; empty without a pick
    void GoToLine(int index);       // picks the line and brings it into sight

    // Lines drawn on a shaded ground, in ascending order; SetLines clears them.
    void SetShadedLines(std::vector<LineRange> ranges);
    bool IsShaded(int index) const;
    // Picks the lines first to last and scrolls them into sight.
    void PickLines(int first, int last);

  signals:
    void linesPicked(int first, int last);  // by the user or by PickLines

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

  private:
    void Show(const LineSource* lines);
    void UpdateScrollBars();
    int LinesInSight() const;
    int LineAt(int y) const;
    void PickLine(int index, bool extend);
    bool PickWithKey(const QKeyEvent& event);
    void ShowLine(int index);
    int NumberWidth() const;  // of the margin with the line numbers, in pixels
    QString ShownText(std::string_view line) const;

    const LineSource* lines_ = nullptr;
    std::optional<StringListLines> listLines_;  // the lines of a list shown
    // Reads the lines in sight; painting reads on from where it read before.
    std::unique_ptr<LineCursor> paintCursor_;
    int widestLine_ = 0;  // in characters, counted as bytes: never too narrow
    int anchorLine_ = -1;
    int pickedLine_ = -1;
    std::vector<LineRange> shaded_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

}  // namespace chordmill
