#pragma once

#include <string_view>
#include <vector>

#include "convert/LineSink.h"
#include "platform/Progress.h"

namespace chordmill {

// Notes which program row each converted line comes from. ConvertBlocks runs its pump once
// per row before writing that row's lines, so the pump that Track answers counts the rows and
// this sink counts the lines of each.
class RowTrackingSink : public LineSink {
  public:
    explicit RowTrackingSink(LineSink& out) : out_(out) {}

    // The pump to give ConvertBlocks: it moves on to the next row, then runs inner if any.
    MessagePump Track(MessagePump inner);
    void AddLine(std::string_view line) override;
    void AddArcLine(std::string_view line) override;
    void SetLineBreak(std::string_view lineBreak) override { out_.SetLineBreak(lineBreak); }

    // firstLines[row] is the index of the row's first converted line; the row's lines end where
    // the next row's begin. Row 0, the initial state, has no lines; the last entry is the count.
    std::vector<int> TakeFirstLines();

  private:
    LineSink& out_;
    std::vector<int> firstLines_{0};
    int lines_ = 0;
};

}  // namespace chordmill
