/*
 * Presents a TStringList from firstLine_ on as a LineSource, whose index 0 is that line. The
 * source and its cursors refer to the list without copying it, so the list must outlive them, and
 * lines added to it later are counted too.
 */
#include "platform/LineSource.h"

#include <algorithm>

namespace chordmill {

namespace {

class StringListCursor : public LineCursor {
  public:
    StringListCursor(const TStringList& list, int firstLine) : list_(list), firstLine_(firstLine) {}
    std::string_view Line(int index) override { return list_[firstLine_ + index]; }

  private:
    const TStringList& list_;
    const int firstLine_;
};

}  // namespace

StringListLines::StringListLines(const TStringList& list, int firstLine)
    : list_(list), firstLine_(std::max(firstLine, 0)) {}

int StringListLines::Count() const {
    // A firstLine_ beyond the end gives 0, not a negative count.
    return std::max(list_.Count() - firstLine_, 0);
}

int StringListLines::WidestLine() const {
    int widest = 0;
    for (int i = firstLine_; i < list_.Count(); ++i) {
        widest = std::max(widest, static_cast<int>(list_[i].size()));
    }
    return widest;
}

std::unique_ptr<LineCursor> StringListLines::NewCursor() const {
    return std::make_unique<StringListCursor>(list_, firstLine_);
}

}  // namespace chordmill
