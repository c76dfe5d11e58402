#pragma once

#include <string_view>

#include "platform/AtomicTextFile.h"
#include "platform/TStringList.h"

namespace chordmill {

// Receives the converted program line by line: the window keeps the lines for its tab, the
// command line streams them into the output file.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void AddLine(std::string_view line) = 0;
    // The converted program keeps the line break of the program it came from.
    virtual void SetLineBreak(std::string_view /*lineBreak*/) {}
    // A line that replaces part of an arc block; a sink that shows lines can mark it.
    virtual void AddArcLine(std::string_view line) { AddLine(line); }
};

class StringListSink : public LineSink {
  public:
    explicit StringListSink(TStringList& lines) : lines_(lines) {}
    void AddLine(std::string_view line) override { lines_.Add(line); }
    void SetLineBreak(std::string_view lineBreak) override { lines_.SetLineBreak(lineBreak); }

  private:
    TStringList& lines_;
};

class FileSink : public LineSink {
  public:
    explicit FileSink(AtomicTextFile& file) : file_(file) {}
    void AddLine(std::string_view line) override { file_.WriteLine(line); }
    // Straight to the file: the chords are nearly every line written.
    void AddArcLine(std::string_view line) override { file_.WriteLine(line); }
    void SetLineBreak(std::string_view lineBreak) override { file_.SetLineBreak(lineBreak); }

  private:
    AtomicTextFile& file_;
};

}  // namespace chordmill
