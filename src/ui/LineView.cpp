/*
 * Paints a scrolled stretch of a LineSource, with the vertical scroll bar counting in lines, so
 * its value is the index of the top line. Both SetLines and Clear end in Show, which swaps the
 * source, makes a new cursor and drops pick and shading. A pick is an anchor and a moving end,
 * either of which may be the larger; -1 means none. Mouse, keys and callers change the pick and
 * then have the viewport repainted. A new source, a resize or a font change recomputes the scroll
 * ranges.
 */
#include "ui/LineView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/TStringList.h"

namespace chordmill {

namespace {

constexpr int kTextMargin = 4;  // pixels between the view's left edge and the text

}  // namespace

TLineView::TLineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::ArrowCursor);
    UpdateScrollBars();
}

void TLineView::SetLines(const TStringList* list, int firstLine) {
    listLines_.reset();
    if (list != nullptr) {
        listLines_.emplace(*list, firstLine);
    }
    // lines_ then points into the view's own listLines_, so resetting that wrapper must always be
    // followed by Show, which replaces the pointer and the cursor.
    Show(listLines_ ? &*listLines_ : nullptr);
}

void TLineView::SetLines(const LineSource* lines) {
    listLines_.reset();
    Show(lines);
}

void TLineView::Show(const LineSource* lines) {
    lines_ = lines;
    paintCursor_ = lines_ == nullptr ? nullptr : lines_->NewCursor();
    anchorLine_ = -1;
    pickedLine_ = -1;
    shaded_.clear();
    widestLine_ = lines_ == nullptr ? 0 : lines_->WidestLine();
    // The bars go back to 0 because their values belong to the old lines; the new ranges are set
    // after that from the new count and width.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void TLineView::Clear() {
    listLines_.reset();
    Show(nullptr);
}

void TLineView::SetEncoding(TextEncoding encoding) {
    encoding_ = encoding;
    viewport()->update();
}

int TLineView::LineCount() const {
    return lines_ == nullptr ? 0 : lines_->Count();
}

QString TLineView::Line(int index) const {
    if (index < 0 || index >= LineCount()) {
        return {};
    }
    // Takes a cursor of its own, so a lookup elsewhere doesn't move paintCursor_ from the place
    // where painting reads on.
    return ShownText(lines_->NewCursor()->Line(index));
}

QString TLineView::ShownText(std::string_view line) const {
    // ASCII bytes mean the same in Latin-1, so such lines skip ToUtf8 and the second conversion
    // from UTF-8.
    if (IsAscii(line)) {
        return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    }
    return QString::fromStdString(ToUtf8(line, encoding_));
}

int TLineView::TopLine() const {
    return verticalScrollBar()->value();
}

void TLineView::ScrollToLine(int index) {
    verticalScrollBar()->setValue(index);
}

QString TLineView::SelectedText() const {
    if (pickedLine_ < 0) {
        return {};
    }
    const int last = std::min(std::max(anchorLine_, pickedLine_), LineCount() - 1);
    const std::unique_ptr<LineCursor> cursor = lines_->NewCursor();
    QString text;
    for (int i = std::min(anchorLine_, pickedLine_); i <= last; ++i) {
        text += ShownText(cursor->Line(i));
        text += '\n';
    }
    return text;
}

void TLineView::GoToLine(int index) {
    if (LineCount() == 0) {
        return;
    }
    index = std::clamp(index, 0, LineCount() - 1);
    anchorLine_ = index;
    pickedLine_ = index;
    // A line in the middle shows what comes before it too.
    verticalScrollBar()->setValue(index - LinesInSight() / 3);
    viewport()->update();
}

void TLineView::SetShadedLines(std::vector<LineRange> ranges) {
    shaded_ = std::move(ranges);
    viewport()->update();
}

// Finds the first range that starts after index and tests the one before it. With ranges {2, 3}
// and {10, 1}, index 4 falls to the first, and 4 < 5 makes it shaded; index 5 isn't. This needs
// the ascending order, and an earlier range reaching past the start of a later one isn't looked at
// there.
bool TLineView::IsShaded(int index) const {
    const auto after =
        std::upper_bound(shaded_.begin(), shaded_.end(), index,
                         [](int line, const LineRange& range) { return line < range.first; });
    return after != shaded_.begin() && index < std::prev(after)->first + std::prev(after)->count;
}

void TLineView::PickLines(int first, int last) {
    // A range that begins past the last line becomes empty through this cut and is ignored,
    // without a signal.
    last = std::min(last, LineCount() - 1);
    if (first < 0 || last < first) {
        return;
    }
    // The first line alone decides about scrolling, so the end of a long range may stay out of
    // sight.
    if (first < TopLine() || first >= TopLine() + LinesInSight()) {
        ScrollToLine(first);
    }
    anchorLine_ = first;
    pickedLine_ = last;
    viewport()->update();
    emit linesPicked(first, last);
}

void TLineView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.lineSpacing();
    const int numbers = NumberWidth();
    const int left = numbers + kTextMargin - horizontalScrollBar()->value();
    const int top = TopLine();
    // One line more than fits whole, for the row cut off by the bottom edge: 100 pixels at 15 a
    // line hold 6 full rows and part of a seventh.
    const int end = std::min(LineCount(), top + LinesInSight() + 1);
    const int pickFrom = std::min(anchorLine_, pickedLine_);
    const int pickTo = std::max(anchorLine_, pickedLine_);
    const QColor shade = palette().color(QPalette::AlternateBase).darker(108);
    for (int i = top; i < end; ++i) {
        const int y = (i - top) * height;
        const bool picked = pickedLine_ >= 0 && i >= pickFrom && i <= pickTo;
        if (picked) {
            painter.fillRect(0, y, viewport()->width(), height, palette().highlight());
        } else if (IsShaded(i)) {
            painter.fillRect(0, y, viewport()->width(), height, shade);
        }
        painter.setPen(palette().color(picked ? QPalette::HighlightedText : QPalette::Text));
        // drawText takes the baseline, hence the ascent. A tab becomes four blanks wherever it
        // stands, not a jump to the next column stop.
        painter.drawText(left, y + metrics.ascent(),
                         ShownText(paintCursor_->Line(i)).replace('\t', "    "));
    }
    // The numbers stay in place while the text scrolls sideways under them.
    painter.fillRect(0, 0, numbers, viewport()->height(), palette().window());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    for (int i = top; i < end; ++i) {
        painter.drawText(QRect(0, (i - top) * height, numbers - kTextMargin, height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
    }
}

void TLineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TLineView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        if (pickedLine_ >= 0) {
            QApplication::clipboard()->setText(SelectedText());
        }
        // Copy ends here even without a pick, which leaves the clipboard as it was.
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        if (LineCount() > 0) {
            anchorLine_ = 0;
            pickedLine_ = LineCount() - 1;
            viewport()->update();
        }
        return;
    }
    // Tried before the scrolling keys, since the base class would take an arrow or page key as a
    // plain scroll.
    if (PickWithKey(*event)) {
        return;
    }
    switch (event->key()) {
        case Qt::Key_Home:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            return;
        case Qt::Key_End:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            return;
        default:
            // Arrows and page keys scroll.
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void TLineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PickLine(LineAt(event->position().toPoint().y()),
                 event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

void TLineView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) {
        // A drag acts like repeated shift-clicks: the anchor from the press stays and the other
        // end follows the mouse.
        PickLine(LineAt(event->position().toPoint().y()), true);
    }
}

void TLineView::scrollContentsBy(int, int) {
    // Repaints everything, as shifting the pixels sideways would carry the fixed number margin
    // along with the text.
    viewport()->update();
}

void TLineView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateScrollBars();
    }
}

// Shift with an arrow or page key moves the picked end of the range and keeps it in sight.
bool TLineView::PickWithKey(const QKeyEvent& event) {
    if (event.modifiers() != Qt::ShiftModifier || LineCount() == 0) {
        return false;
    }
    // A page step leaves one line of overlap: 20 lines in sight move the end by 19. It is at least
    // 1, so the keys still work in a very low view.
    const int page = std::max(LinesInSight() - 1, 1);
    int step = 0;
    switch (event.key()) {
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Down:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -page;
            break;
        case Qt::Key_PageDown:
            step = page;
            break;
        default:
            return false;
    }
    // Without a pick the range starts at the top line: with index 40 on top, Shift+Down picks 40
    // and 41.
    if (pickedLine_ < 0) {
        anchorLine_ = TopLine();
        pickedLine_ = TopLine();
    }
    pickedLine_ = std::clamp(pickedLine_ + step, 0, LineCount() - 1);
    ShowLine(pickedLine_);
    viewport()->update();
    return true;
}

void TLineView::ShowLine(int index) {
    const int inSight = std::max(LinesInSight(), 1);
    if (index < TopLine()) {
        verticalScrollBar()->setValue(index);
    } else if (index >= TopLine() + inSight) {
        verticalScrollBar()->setValue(index - inSight + 1);
    }
}

int TLineView::NumberWidth() const {
    // The margin is as wide as the highest line number: 1200 lines need 4 digits. It grows with
    // the count, so the horizontal range includes it.
    const int digits = static_cast<int>(QString::number(std::max(LineCount(), 1)).size());
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 2 * kTextMargin;
}

void TLineView::UpdateScrollBars() {
    const int inSight = LinesInSight();
    // The last position shows the final line at the bottom: 100 lines with 30 in sight give 0 to
    // 70. Lines that all fit give 0 to 0.
    verticalScrollBar()->setRange(0, std::max(LineCount() - inSight, 0));
    verticalScrollBar()->setPageStep(std::max(inSight, 1));
    verticalScrollBar()->setSingleStep(1);

    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Worked out in long long, since a very long line times the character width can exceed int;
    // the overhang is then capped at 2^30 to fit the scroll bar.
    const long long textWidth =
        static_cast<long long>(widestLine_) * charWidth + 2 * kTextMargin + NumberWidth();
    const int overhang = static_cast<int>(
        std::min<long long>(std::max<long long>(textWidth - viewport()->width(), 0), 1 << 30));
    horizontalScrollBar()->setRange(0, overhang);
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth);
}

int TLineView::LinesInSight() const {
    return viewport()->height() / std::max(fontMetrics().lineSpacing(), 1);
}

int TLineView::LineAt(int y) const {
    const int row = TopLine() + std::max(y, 0) / std::max(fontMetrics().lineSpacing(), 1);
    // A point below the text gives the last line, and one above the view the top line. With no
    // lines the result is -1, which PickLine ignores.
    return std::min(row, LineCount() - 1);
}

void TLineView::PickLine(int index, bool extend) {
    if (index < 0) {
        return;
    }
    // A shift-click or drag with no earlier pick has no anchor to extend from, so it picks the
    // single line.
    if (!extend || anchorLine_ < 0) {
        anchorLine_ = index;
    }
    pickedLine_ = index;
    viewport()->update();
    emit linesPicked(std::min(anchorLine_, pickedLine_), std::max(anchorLine_, pickedLine_));
}

}  // namespace chordmill
