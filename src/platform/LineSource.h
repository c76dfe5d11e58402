#pragma once

#include <memory>
#include <string_view>

#include "platform/TStringList.h"

namespace chordmill {

// Reads lines of a LineSource for one reader. A cursor may keep what it needs to make the
// next lines cheaply, so every reader (a thread, a view) has its own.
class LineCursor {
  public:
    virtual ~LineCursor() = default;
    // The line at index, 0 .. Count() - 1 of the source; valid until the next call.
    virtual std::string_view Line(int index) = 0;
};

// Lines that are read by index, whether kept as text or made when read.
class LineSource {
  public:
    virtual ~LineSource() = default;
    virtual int Count() const = 0;
    // The length in bytes of the longest line.
    virtual int WidestLine() const = 0;
    virtual std::unique_ptr<LineCursor> NewCursor() const = 0;
};

// The lines of a list from firstLine on, read as they stand. The list stays its owner's.
class StringListLines : public LineSource {
  public:
    explicit StringListLines(const TStringList& list, int firstLine = 0);
    int Count() const override;
    // Walks every line: the list keeps no such figure.
    int WidestLine() const override;
    std::unique_ptr<LineCursor> NewCursor() const override;

  private:
    const TStringList& list_;
    const int firstLine_;
};

}  // namespace chordmill
